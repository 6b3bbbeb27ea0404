#include "ui/views/SpaceInvadersOverlay.h"

#include "ComponentRender.h"
#include "MessageLoop.h"
#include "RepaintRecorder.h"
#include "ScopedThemeState.h"
#include "ui/common/KeyCodes.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{
/** Keys held by the test, read by the game on each tick. */
class FakeGameInput final : public IGameInput
{
public:
    explicit FakeGameInput (std::shared_ptr<GameKeys> k) : keys (std::move (k)) {}
    GameKeys poll() override
    {
        ++polls;
        return *keys;
    }

    std::shared_ptr<GameKeys> keys;
    int polls = 0;
};

juce::KeyPress gameKey (int storedCode, juce::ModifierKeys mods = {})
{
    return KeyCodes::toKeyPress (storedCode, mods);
}

class SpaceInvadersOverlayTest : public ::testing::Test
{
protected:
    SpaceInvadersOverlayTest()
    {
        auto fake = std::make_unique<FakeGameInput> (keys);
        input = fake.get();
        overlay = std::make_unique<SpaceInvadersOverlay> (std::move (fake));
        overlay->setBounds (0, 0, 800, 450);
        overlay->onClose = [this] { ++closeRequests; };
    }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            overlay->timerCallback();
    }

    ScopedThemeState theme;
    std::shared_ptr<GameKeys> keys = std::make_shared<GameKeys>();
    FakeGameInput* input = nullptr;
    std::unique_ptr<SpaceInvadersOverlay> overlay;
    int closeRequests = 0;
};
} // namespace

TEST_F (SpaceInvadersOverlayTest, EachTickPlaysOneStepWithTheKeysHeldThen)
{
    EXPECT_TRUE (overlay->isTicking()); // the game starts when the overlay is made
    const auto& game = overlay->getGame();
    keys->right = true;
    ticks (10);
    EXPECT_EQ (input->polls, 10);
    EXPECT_EQ (game.tickCount, 10);
    EXPECT_FLOAT_EQ (game.cannonX, 103.0f + 22.0f);

    *keys = {false, false, true};
    ticks (1);
    EXPECT_TRUE (game.shot.active);
    keys->fire = false;

    // Once the game has ended the ticks only repaint.
    overlay->getGame().state = SpaceInvadersGame::lost;
    ticks (5);
    EXPECT_EQ (game.tickCount, 11);
    EXPECT_EQ (input->polls, 11);
}

TEST_F (SpaceInvadersOverlayTest, EscClosesAndReturnRestartsOnlyAnEndedGame)
{
    const auto& game = overlay->getGame();
    ticks (30);

    // Every key is consumed, so the editor's shortcuts stay quiet.
    EXPECT_TRUE (overlay->keyPressed (gameKey ('Z')));
    EXPECT_TRUE (overlay->keyPressed (gameKey (KeyCodes::returnKey)));
    EXPECT_EQ (game.tickCount, 30); // Return during play does nothing

    EXPECT_TRUE (overlay->keyPressed (gameKey (KeyCodes::escape, juce::ModifierKeys::ctrlModifier)));
    EXPECT_TRUE (overlay->keyPressed (gameKey (KeyCodes::escape, juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (closeRequests, 0);
    EXPECT_TRUE (overlay->keyPressed (gameKey (KeyCodes::escape)));
    EXPECT_EQ (closeRequests, 1);

    overlay->getGame().state = SpaceInvadersGame::won;
    overlay->getGame().score = 800;
    EXPECT_TRUE (overlay->keyPressed (gameKey (KeyCodes::returnKey, juce::ModifierKeys::altModifier)));
    EXPECT_EQ (game.state, SpaceInvadersGame::won);
    EXPECT_TRUE (overlay->keyPressed (gameKey (KeyCodes::returnKey)));
    EXPECT_EQ (game.state, SpaceInvadersGame::playing);
    EXPECT_EQ (game.score, 0);
    EXPECT_EQ (game.tickCount, 0);
    EXPECT_EQ (game.countAlive(), 40);

    overlay->onClose = nullptr; // Esc without an owner is harmless
    EXPECT_TRUE (overlay->keyPressed (gameKey (KeyCodes::escape)));
}

TEST (SpaceInvadersOverlay, TheFieldIsCentredAtTheSmallerRatio)
{
    const auto wide = SpaceInvadersOverlay::placeField (1600.0f, 900.0f);
    EXPECT_FLOAT_EQ (wide.scale, 900.0f / 256.0f * 0.86f);
    EXPECT_FLOAT_EQ (wide.origin.x, 800.0f - 112.0f * wide.scale);
    EXPECT_FLOAT_EQ (wide.origin.y, 450.0f - 128.0f * wide.scale);

    const auto tall = SpaceInvadersOverlay::placeField (200.0f, 900.0f);
    EXPECT_FLOAT_EQ (tall.scale, 200.0f / 224.0f * 0.86f);
    EXPECT_FLOAT_EQ (tall.origin.x + 112.0f * tall.scale, 100.0f);

    const auto tiny = SpaceInvadersOverlay::placeField (40.0f, 30.0f);
    EXPECT_FLOAT_EQ (tiny.origin.x + 112.0f * tiny.scale, 20.0f);
    EXPECT_FLOAT_EQ (tiny.origin.y + 128.0f * tiny.scale, 15.0f);
}

TEST_F (SpaceInvadersOverlayTest, DrawsTheFieldInTheTraceColoursUnderScanlines)
{
    overlay->setBounds (0, 0, 1600, 900);
    const auto image = ComponentRender::paint (*overlay);
    const auto field = SpaceInvadersOverlay::placeField (1600.0f, 900.0f);
    const auto at = [&] (float x, float y)
    { return (field.origin + juce::Point<float> (x, y) * field.scale).toInt(); };
    const juce::Colour background (0xff05070a), primary (Theme::primaryTrace);
    const auto scanline = background.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 46));

    EXPECT_EQ (image.getPixelAt (5, 1), background);
    EXPECT_EQ (image.getPixelAt (5, 0), scanline); // every third row
    EXPECT_EQ (image.getPixelAt (5, 3), scanline);

    // An invader of the second pose (even tick count): its top row lights columns 2 and 8
    // of 11, centred within its 12-unit-wide box.
    const auto first = overlay->getGame().invaders[0];
    const auto lit = at (first.x + 2.5f * 12.0f / 11.0f, first.y + 0.5f * 12.0f / 11.0f);
    const auto unlit = at (first.x + 5.5f * 12.0f / 11.0f, first.y + 0.5f * 12.0f / 11.0f);
    const auto litRow = lit.y % 3 == 0 ? lit.y + 1 : lit.y; // off a scanline
    EXPECT_EQ (image.getPixelAt (lit.x, litRow), primary);
    EXPECT_EQ (image.getPixelAt (unlit.x, litRow), background);

    // The cannon's body in the trace colour; the field frame at alpha 89 of it.
    const auto cannon = at (overlay->getGame().cannonX + 9.0f, SpaceInvadersGame::cannonTop + 6.0f);
    EXPECT_EQ (image.getPixelAt (cannon.x, cannon.y % 3 == 0 ? cannon.y + 1 : cannon.y), primary);
    const auto frameY = (int) field.origin.y + 100 - ((int) field.origin.y + 100) % 3 + 1;
    const auto frame = image.getPixelAt ((int) field.origin.x + 1, frameY); // fully inside the 2-unit line
    const auto expectedFrame = background.overlaidWith (primary.withAlpha ((juce::uint8) 89));
    EXPECT_NEAR (frame.getGreen(), expectedFrame.getGreen(), 2); // blending rounds either way
    EXPECT_NEAR (frame.getRed(), expectedFrame.getRed(), 2);
}

TEST_F (SpaceInvadersOverlayTest, AnEndedGameIsVeiledWithItsTitle)
{
    const juce::Colour background (0xff05070a);
    const auto veiled = background.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 140));
    const auto countColour = [] (const juce::Image& image, juce::Colour wanted)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == wanted ? 1 : 0;
        return n;
    };

    for (auto [state, titleColour] :
         {std::pair {SpaceInvadersGame::won, juce::Colour (Theme::primaryTrace)},
          std::pair {SpaceInvadersGame::lost, juce::Colour (Theme::secondaryTrace)}})
    {
        overlay->getGame().startLevel();
        overlay->getGame().state = state;
        const auto image = ComponentRender::paint (*overlay);
        EXPECT_EQ (image.getPixelAt (5, 1), veiled);
        // The title's glyphs, in the title colour, fill part of the band above the middle.
        const auto title = image.getClippedImage ({0, 150, 800, 98});
        EXPECT_GT (countColour (title, titleColour), 200) << state;
    }
}

TEST (SpaceInvadersOverlay, ScoreAndPromptStayReadableInLightThemes)
{
    // The field stays near-black in every theme; the light themes' dark text colour would
    // vanish on it.
    ScopedThemeState theme;
    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        SpaceInvadersOverlay overlay (std::make_unique<FakeGameInput> (std::make_shared<GameKeys>()));
        overlay.setBounds (0, 0, 800, 450);
        const auto field = SpaceInvadersOverlay::placeField (800.0f, 450.0f);
        auto image = ComponentRender::paint (overlay, 2.0f);
        const auto brightPixels = [&] (juce::Rectangle<float> area)
        {
            auto n = 0;
            const auto pixels = (area * 2.0f).getSmallestIntegerContainer();
            for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
                for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                    n += image.getPixelAt (x, y).getPerceivedBrightness() > 0.6f ? 1 : 0;
            return n;
        };
        EXPECT_GT (brightPixels ({field.origin.x, field.origin.y - 22.0f, 160.0f, 18.0f}), 20) << themeId;
        overlay.getGame().state = SpaceInvadersGame::lost;
        image = ComponentRender::paint (overlay, 2.0f);
        EXPECT_GT (brightPixels ({0.0f, 450.0f * 0.55f, 800.0f, 30.0f}), 20) << themeId;
    }
}

TEST (SpaceInvadersOverlay, RepaintingWhatEachTickAsksForGivesTheWholePicture)
{
    // A frame drawn only inside the areas a tick asked for, over the previous frame, equals the
    // whole picture painted afresh: through kills, bombs, a turn of the block and new poses.
    ScopedThemeState theme;
    auto keys = std::make_shared<GameKeys>();
    juce::Component window;
    window.setBounds (0, 0, 800, 450);
    window.setVisible (true);
    auto& asked = RepaintRecorder::attach (window);
    SpaceInvadersOverlay overlay (std::make_unique<FakeGameInput> (keys));
    overlay.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (overlay);
    overlay.getGame().lives = 1000; // plays on through the bombs

    auto frame = ComponentRender::paint (overlay);
    for (int tick = 1; tick <= 400; ++tick)
    {
        *keys = {(tick / 60) % 2 == 1, (tick / 60) % 2 == 0, true};
        asked.clear();
        overlay.timerCallback();
        ASSERT_FALSE (asked.region().containsRectangle (overlay.getLocalBounds())) << "tick " << tick;
        {
            juce::Graphics g (frame);
            g.reduceClipRegion (asked.region());
            overlay.paintEntireComponent (g, false);
        }
        if (tick % 25 == 0)
        {
            const auto whole = ComponentRender::paint (overlay);
            // A stale sprite, shot or bomb differs by far more than the one step by which the
            // rasteriser may round a fractional edge differently under a split clip.
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                {
                    const auto a = frame.getPixelAt (x, y), b = whole.getPixelAt (x, y);
                    const auto step = std::max ({std::abs (a.getRed() - b.getRed()),
                                                 std::abs (a.getGreen() - b.getGreen()),
                                                 std::abs (a.getBlue() - b.getBlue())});
                    ASSERT_LE (step, 2) << x << "," << y << " tick " << tick;
                }
        }
    }
    EXPECT_GT (overlay.getGame().score, 0);
    EXPECT_GT (overlay.getGame().tickCount, 300);

    // The end veils everything; an ended game asks for nothing more.
    for (auto& invader : overlay.getGame().invaders)
        invader.alive = false;
    asked.clear();
    overlay.timerCallback();
    EXPECT_TRUE (asked.region().containsRectangle (overlay.getLocalBounds()));
    asked.clear();
    overlay.timerCallback();
    EXPECT_TRUE (asked.areas.empty());
}

TEST (SpaceInvadersOverlayLifetime, NoTickAfterTheOverlayIsGone)
{
    // The real 16 ms timer runs from construction; deleting the overlay stops it.
    auto overlay = std::make_unique<SpaceInvadersOverlay>();
    overlay->setBounds (0, 0, 400, 300);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return overlay->getGame().tickCount >= 3; }, 2000));
    overlay.reset();
    pumpMessagesFor (60);
}
