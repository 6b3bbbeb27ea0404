/*
 * Shows the game as an opaque, keyboard-focused component. A timer steps the game with keys polled
 * from the input, then repaints only the areas whose content moved, plus the score and lives when
 * they change, and everything once the game ends. Painting centres the fixed 224 × 256 field
 * scaled to the component, draws sprites from bitmaps built once, and overlays scanlines and,
 * after the end, a veil with the result. Escape calls onClose; Return restarts only after the game
 * has ended.
 */
#include "ui/views/SpaceInvadersOverlay.h"

#include "ui/common/KeyCodes.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/SystemGameInput.h"

#include <cstring>

namespace
{
constexpr juce::uint32 fieldBackground = 0xff05070a;
// The field fills 86% of whichever axis limits it.
constexpr float fieldShare = 0.86f;
constexpr juce::uint8 frameAlpha = 89, scanlineAlpha = 46, endVeilAlpha = 140;
// Every third pixel row of the component is darkened.
constexpr int scanlineStep = 3;
constexpr float livesIconShare = 0.7f, livesIconGap = 6.0f;
constexpr float hudOffset = 22.0f, hudHeight = 18.0f, scoreWidth = 160.0f;
// Share of the height above which the end title sits; the hint line starts there.
constexpr float titleShare = 0.55f;

// Rows top to bottom; a "1" is a lit pixel.
constexpr const char* invaderPoseARows[] = {"00100000100", "00010001000", "00111111100", "01101110110",
                                            "11111111111", "10111111101", "10100000101", "00011011000"};
constexpr const char* invaderPoseBRows[] = {"00100000100", "10010001001", "10111111101", "11101110111",
                                            "11111111111", "01111111110", "00100000100", "01000000010"};
constexpr const char* cannonRows[] = {"0000001000000", "0000011100000", "0000011100000", "0111111111110",
                                      "1111111111111", "1111111111111", "1111111111111", "1111111111111"};

// The sprites keep their pixels square: scaled to the game's widths, they stand a little
// taller than the game's boxes (field units).
constexpr float spriteRows = 8.0f;
// Sprite pixels are 12 / 11 field units wide, so the invader stands 8 × 12 / 11 ≈ 8.7 units tall
// against its 8-unit box; the cannon stands 8 × 18 / 13 ≈ 11.1.
constexpr float drawnInvaderHeight = spriteRows * SpaceInvadersGame::invaderWidth / 11.0f;
constexpr float drawnCannonHeight = spriteRows * SpaceInvadersGame::cannonWidth / 13.0f;

juce::Image makeSprite (const char* const (&rows)[8], juce::Colour colour)
{
    // The width is the first row's length, and each row is read that far; unlit pixels keep the
    // cleared transparent background.
    const auto width = (int) std::strlen (rows[0]);
    juce::Image sprite (juce::Image::ARGB, width, 8, true, juce::SoftwareImageType());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '1')
                sprite.setPixelAt (x, y, colour);
    return sprite;
}

/** The theme's bright text colour, or white where that colour is a dark one (the light
    themes'), which would vanish on the game's fixed near-black field. */
juce::Colour textColour()
{
    const juce::Colour bright (Theme::textBright);
    return bright.getPerceivedBrightness() >= 0.5f ? bright : juce::Colours::white;
}

bool hasNoModifier (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return !(mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
}
} // namespace

// A null input falls back to the system keyboard input, so poll always has an object to call.
SpaceInvadersOverlay::SpaceInvadersOverlay (std::unique_ptr<IGameInput> inputToUse)
    : input (inputToUse != nullptr ? std::move (inputToUse) : std::make_unique<SystemGameInput>())
{
    // Made once: a later theme change does not recolour the sprites.
    const juce::Colour spriteColour (Theme::primaryTrace);
    invaderPoseA = makeSprite (invaderPoseARows, spriteColour);
    invaderPoseB = makeSprite (invaderPoseBRows, spriteColour);
    cannonSprite = makeSprite (cannonRows, spriteColour);

    // Paint fills every pixel, so nothing behind the component has to be drawn first.
    setOpaque (true);
    setWantsKeyboardFocus (true);
    startTimer (tickMs);
}

SpaceInvadersOverlay::~SpaceInvadersOverlay()
{
    stopTimer();
}

void SpaceInvadersOverlay::startLevel()
{
    game.startLevel();
}

void SpaceInvadersOverlay::timerCallback()
{
    // Once the game has ended the picture stands still: nothing to step or to redraw.
    if (game.hasEnded())
        return;

    // Taken before the step so the old positions are repainted too, which erases what moved away.
    const auto before = getChangingAreas();
    const auto scoreBefore = game.score, livesBefore = game.lives;
    game.step (input->poll());

    if (game.hasEnded())
    {
        repaint(); // the end screen veils everything
        return;
    }

    // Only what moved is redrawn, where it was and where it is now: a frame of play touches a
    // small part of the window, which matters at 60 Hz over the whole editor.
    for (const auto& area : before)
        repaint (area);
    for (const auto& area : getChangingAreas())
        repaint (area);
    if (game.score != scoreBefore || game.lives != livesBefore)
    {
        // The score and the lives above the field (the icons reach a little below its top).
        const auto field = placeField ((float) getWidth(), (float) getHeight());
        // The strip runs from hudOffset above the field down to one cannon height into it, widened
        // by 2 pixels.
        repaint (juce::Rectangle<float> (field.origin.x, field.origin.y - hudOffset,
                                         SpaceInvadersGame::fieldWidth * field.scale,
                                         hudOffset + SpaceInvadersGame::cannonHeight * field.scale)
                     .getSmallestIntegerContainer()
                     .expanded (2));
    }
}

juce::Rectangle<int> SpaceInvadersOverlay::toComponent (FieldPlacement field,
                                                        juce::Rectangle<float> fieldArea)
{
    // Field units are scaled, then shifted by the origin. Example: at scale 2 and origin (174,
    // 42), field x 10 lands at 194.
    const auto area = fieldArea * field.scale + field.origin;
    return area.getSmallestIntegerContainer().expanded (2); // the edges' anti-aliasing
}

juce::RectangleList<int> SpaceInvadersOverlay::getChangingAreas() const
{
    const auto field = placeField ((float) getWidth(), (float) getHeight());
    juce::RectangleList<int> areas;

    // One rectangle covers every living invader at its drawn sprite height; with none alive,
    // nothing is added.
    juce::Rectangle<float> block;
    for (const auto& invader : game.invaders)
        if (invader.alive)
            block = block.isEmpty()
                        ? juce::Rectangle<float> (invader.x, invader.y, SpaceInvadersGame::invaderWidth,
                                                  drawnInvaderHeight)
                        : block.getUnion (
                              {invader.x, invader.y, SpaceInvadersGame::invaderWidth, drawnInvaderHeight});
    if (!block.isEmpty())
        areas.add (toComponent (field, block));

    // The cannon is always included, whether or not it moved.
    areas.add (toComponent (field, {game.cannonX, SpaceInvadersGame::cannonTop,
                                    SpaceInvadersGame::cannonWidth, drawnCannonHeight}));
    if (game.shot.active)
        areas.add (toComponent (
            field, {game.shot.x, game.shot.y, SpaceInvadersGame::shotWidth, SpaceInvadersGame::shotHeight}));
    // Bombs removed in this tick are covered by the areas taken before the step.
    for (const auto& bomb : game.bombs)
        areas.add (toComponent (
            field, {bomb.x, bomb.y, SpaceInvadersGame::bombWidth, SpaceInvadersGame::bombHeight}));
    return areas;
}

bool SpaceInvadersOverlay::keyPressed (const juce::KeyPress& key)
{
    const auto code = KeyCodes::fromKeyPress (key);
    if (code == KeyCodes::escape && hasNoModifier (key))
    {
        if (onClose)
            onClose();
    }
    else if (code == KeyCodes::returnKey && hasNoModifier (key) && game.hasEnded())
    {
        startLevel();
        repaint();
    }
    // Every key is reported as handled, whether or not it did anything.
    return true;
}

//==============================================================================
SpaceInvadersOverlay::FieldPlacement SpaceInvadersOverlay::placeField (float width, float height) noexcept
{
    // Example: 800 × 600 gives min (600 / 256, 800 / 224) × 0.86 ≈ 2.016, a field of 451.5 × 516
    // at (174.25, 42).
    const auto scale =
        std::min (height / SpaceInvadersGame::fieldHeight, width / SpaceInvadersGame::fieldWidth) *
        fieldShare;
    return {scale,
            {width / 2.0f - SpaceInvadersGame::fieldWidth * scale / 2.0f,
             height / 2.0f - SpaceInvadersGame::fieldHeight * scale / 2.0f}};
}

void SpaceInvadersOverlay::paint (juce::Graphics& g)
{
    // Order matters: the scanlines lie over the field and HUD, and the end veil lies over all of
    // them.
    g.fillAll (juce::Colour (fieldBackground));
    const auto field = placeField ((float) getWidth(), (float) getHeight());
    drawField (g, field);
    drawHud (g, field);
    drawScanlines (g);
    if (game.hasEnded())
        drawEndScreen (g);
}

void SpaceInvadersOverlay::drawSprite (juce::Graphics& g, const juce::Image& sprite,
                                       juce::Point<float> topLeft, float scale) const
{
    // Scaling before translating puts sprite pixel p at topLeft + p × scale.
    g.drawImageTransformed (sprite, juce::AffineTransform::scale (scale).translated (topLeft));
}

void SpaceInvadersOverlay::drawField (juce::Graphics& g, FieldPlacement field) const
{
    const auto s = field.scale;
    const auto at = [&] (float x, float y) { return field.origin + juce::Point<float> (x, y) * s; };
    const auto primary = juce::Colour (Theme::primaryTrace);

    g.setColour (primary.withAlpha (frameAlpha));
    g.drawRect (juce::Rectangle<float> (field.origin.x, field.origin.y, SpaceInvadersGame::fieldWidth * s,
                                        SpaceInvadersGame::fieldHeight * s),
                2.0f);

    // Blocky pixels: the sprites are enlarged without smoothing, at full opacity (an image
    // takes the alpha of the current colour).
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);
    // The pose flips every 20 ticks: ticks 0..19 show pose B, ticks 20..39 pose A.
    const auto& pose = (game.tickCount / 20) % 2 == 1 ? invaderPoseA : invaderPoseB;
    const auto invaderScale = s * SpaceInvadersGame::invaderWidth / (float) pose.getWidth();
    // Invaders outside the clip are skipped, so a small repaint does not draw the whole block.
    const auto clip = g.getClipBounds().toFloat();
    for (const auto& invader : game.invaders)
    {
        const auto topLeft = at (invader.x, invader.y);
        const auto size = juce::Point<float> (SpaceInvadersGame::invaderWidth, drawnInvaderHeight) * s;
        if (invader.alive && clip.intersects (juce::Rectangle<float> (topLeft.x, topLeft.y, size.x, size.y)))
            drawSprite (g, pose, topLeft, invaderScale);
    }

    drawSprite (g, cannonSprite, at (game.cannonX, SpaceInvadersGame::cannonTop),
                s * SpaceInvadersGame::cannonWidth / (float) cannonSprite.getWidth());

    if (game.shot.active)
    {
        g.setColour (primary);
        g.fillRect (
            juce::Rectangle<float> (SpaceInvadersGame::shotWidth * s, SpaceInvadersGame::shotHeight * s)
                .withPosition (at (game.shot.x, game.shot.y)));
    }
    // Bombs take the secondary colour; the shot above uses the primary one.
    g.setColour (juce::Colour (Theme::secondaryTrace));
    for (const auto& bomb : game.bombs)
        g.fillRect (
            juce::Rectangle<float> (SpaceInvadersGame::bombWidth * s, SpaceInvadersGame::bombHeight * s)
                .withPosition (at (bomb.x, bomb.y)));
}

void SpaceInvadersOverlay::drawHud (juce::Graphics& g, FieldPlacement field) const
{
    const auto s = field.scale;
    // The HUD row begins hudOffset above the field's top edge.
    const auto top = field.origin.y - hudOffset;

    g.setColour (textColour());
    g.setFont (Typography::makeFont (14.0f * Theme::textScale).boldened());
    g.drawText ("SCORE " + juce::String (game.score),
                juce::Rectangle<float> (field.origin.x, top, scoreWidth, hudHeight),
                juce::Justification::centredLeft, false);

    const auto iconScale =
        s * SpaceInvadersGame::cannonWidth * livesIconShare / (float) cannonSprite.getWidth();
    // Icon i has its left edge i steps left of the field's right edge, so the icons run leftwards.
    // At scale 2 each icon is 25.2 wide and a step is 31.2.
    const auto iconStep = SpaceInvadersGame::cannonWidth * livesIconShare * s + livesIconGap;
    const auto fieldRight = field.origin.x + SpaceInvadersGame::fieldWidth * s;
    for (int i = 1; i <= game.lives; ++i)
        drawSprite (g, cannonSprite, {fieldRight - (float) i * iconStep, top}, iconScale);
}

void SpaceInvadersOverlay::drawScanlines (juce::Graphics& g) const
{
    // Rows 0, 3, 6, ... of the whole component; only those inside the area being redrawn.
    g.setColour (juce::Colours::black.withAlpha (scanlineAlpha));
    const auto clip = g.getClipBounds().getIntersection (getLocalBounds());
    // The clip's top is rounded up to a multiple of 3 (for example, 7 becomes 9), so the rows line
    // up with the whole component's pattern whatever area is redrawn.
    const auto first = (clip.getY() + scanlineStep - 1) / scanlineStep * scanlineStep;
    for (int y = first; y < clip.getBottom(); y += scanlineStep)
        g.fillRect (clip.getX(), y, clip.getWidth(), 1);
}

void SpaceInvadersOverlay::drawEndScreen (juce::Graphics& g) const
{
    const auto bounds = getLocalBounds().toFloat();
    // A translucent black veil dims the finished picture.
    g.fillAll (juce::Colours::black.withAlpha (endVeilAlpha));

    const auto won = game.state == SpaceInvadersGame::won;
    g.setColour (juce::Colour (won ? Theme::primaryTrace : Theme::secondaryTrace));
    g.setFont (Typography::makeFont (42.0f * Theme::textScale).boldened());
    // The title sits bottom-centred in the top 55% and the hint top-centred below it, so the two
    // meet at the 55% line.
    g.drawText (won ? "YOU WIN" : "GAME OVER", bounds.withHeight (bounds.getHeight() * titleShare),
                juce::Justification::centredBottom, false);

    g.setColour (textColour());
    g.setFont (Typography::makeFont (16.0f * Theme::textScale).boldened());
    g.drawText ("PRESS ENTER TO PLAY AGAIN     ESC TO QUIT",
                bounds.withTrimmedTop (bounds.getHeight() * titleShare), juce::Justification::centredTop,
                false);
}
