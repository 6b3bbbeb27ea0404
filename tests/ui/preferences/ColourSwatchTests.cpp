#include "ComponentRender.h"
#include "MessageLoop.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/preferences/ColourSwatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/** A page holding one swatch, as a preference page holds its swatches; it counts the colours
    its swatch reports through a flag that outlives it. */
struct SwatchPage : juce::Component
{
    SwatchPage()
    {
        swatch.colour = juce::Colour (0xff3366aa);
        swatch.onColourChanged = [this, seen = picks] (juce::Colour c)
        {
            seen->push_back (c);
            lastPick = c; // reaches the page itself: must never run once the page is gone
        };
        swatch.setBounds (100, 100, 60, 24);
        addAndMakeVisible (swatch);
        setBounds (0, 0, 400, 300);
    }

    ColourSwatch swatch;
    std::shared_ptr<std::vector<juce::Colour>> picks = std::make_shared<std::vector<juce::Colour>>();
    juce::Colour lastPick;
};

/** The editor's content root with a page in it. */
struct SwatchFixture
{
    SwatchFixture()
    {
        root.setComponentID (SkinBackground::contentRootId);
        root.setSize (800, 600);
        page = std::make_unique<SwatchPage>();
        root.addAndMakeVisible (*page);
    }

    ~SwatchFixture()
    {
        page.reset();
        // Let the modal manager delete what was closed.
        pumpMessagesFor (30);
    }

    void open() { SyntheticMouse::down (page->swatch, {10.0f, 10.0f}); }

    int callOutsInRoot() const
    {
        int n = 0;
        for (auto* child : root.getChildren())
            if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
                ++n;
        return n;
    }

    ScopedThemeState theme;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    juce::Component root;
    std::unique_ptr<SwatchPage> page;
};
} // namespace

TEST (ColourSwatch, OpensAnOpaqueSelectorPointingAtItselfInTheContentRoot)
{
    SwatchFixture f;
    f.page->swatch.colour = juce::Colour (0x80112233); // an edited settings file's half-transparent colour
    f.open();

    auto* box = f.page->swatch.getCallOutBox();
    auto* selector = f.page->swatch.getSelector();
    ASSERT_NE (box, nullptr);
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (box->getParentComponent(), &f.root);
    EXPECT_TRUE (box->isVisible());
    EXPECT_EQ (selector->getWidth(), ColourSwatch::selectorWidth);
    EXPECT_EQ (selector->getHeight(), ColourSwatch::selectorHeight);
    EXPECT_EQ (selector->getCurrentColour().getARGB(), 0xff112233u);

    // Merely opening and closing changes nothing.
    pumpMessagesFor (30);
    f.page->swatch.closeSelector();
    pumpMessagesFor (30);
    EXPECT_TRUE (f.page->picks->empty());
    EXPECT_EQ (f.page->swatch.colour.getARGB(), 0x80112233u);
    EXPECT_EQ (f.callOutsInRoot(), 0);
}

TEST (ColourSwatch, EveryPickArrivesOpaqueWhileTheSelectorIsOpen)
{
    SwatchFixture f;
    f.page->swatch.colour = juce::Colour (0x80112233);
    f.open();
    auto* selector = f.page->swatch.getSelector();
    ASSERT_NE (selector, nullptr);

    selector->setCurrentColour (juce::Colour (0xffff0000));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return !f.page->picks->empty(); }, 1000));
    EXPECT_EQ (f.page->swatch.colour.getARGB(), 0xffff0000u);

    // Several quick changes (a drag in the colour space) may arrive as one: the latest counts.
    selector->setCurrentColour (juce::Colour (0xff00ff00));
    selector->setCurrentColour (juce::Colour (0xff0000ff));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return f.page->picks->back().getARGB() == 0xff0000ffu; }, 1000));
    for (auto c : *f.page->picks)
        EXPECT_EQ (c.getAlpha(), 0xff);
    EXPECT_TRUE (f.page->swatch.getCallOutBox()->isVisible()); // still open: changes apply live
}

TEST (ColourSwatch, CallOutNeverOutlivesItsPage)
{
    // The ways a preferences panel goes while a selector is open: hidden before its deferred
    // deletion (Cancel, Escape, the backdrop, another overlay), destroyed with the editor, or
    // taken out of the content root. In each a colour change is already on its way.
    enum class Ending
    {
        hiddenThenDeleted,
        deleted,
        removedFromRoot
    };
    for (auto ending : {Ending::hiddenThenDeleted, Ending::deleted, Ending::removedFromRoot})
    {
        SCOPED_TRACE ((int) ending);
        SwatchFixture f;
        f.open();
        auto* selector = f.page->swatch.getSelector();
        ASSERT_NE (selector, nullptr);
        juce::Component::SafePointer<juce::CallOutBox> box (f.page->swatch.getCallOutBox());
        const auto picks = f.page->picks;

        selector->setCurrentColour (juce::Colour (0xffabcdef)); // change message pending

        switch (ending)
        {
            case Ending::hiddenThenDeleted:
                f.page->setVisible (false);
                EXPECT_FALSE (box->isVisible()); // closes with its page, at once
                f.page.reset();
                break;
            case Ending::deleted:
                f.page.reset();
                ASSERT_NE (box, nullptr);
                EXPECT_FALSE (box->isVisible());
                break;
            case Ending::removedFromRoot:
                f.root.removeChildComponent (f.page.get());
                EXPECT_FALSE (box->isVisible());
                break;
        }

        pumpMessagesFor (50);
        EXPECT_TRUE (picks->empty()); // no message reached the swatch or the page
        EXPECT_EQ (box, nullptr);     // and the box with its selector is gone
        EXPECT_EQ (f.callOutsInRoot(), 0);
    }
}

TEST (ColourSwatch, ANewClickReplacesTheOpenSelector)
{
    SwatchFixture f;
    f.open();
    juce::Component::SafePointer<juce::CallOutBox> first (f.page->swatch.getCallOutBox());
    f.open();
    pumpMessagesFor (30);
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (f.callOutsInRoot(), 1);
}

TEST (ColourSwatch, PaintsItsColourInsideTheThemeOutline)
{
    ScopedThemeState theme;
    Theme::applyTheme (Theme::dark);
    ColourSwatch swatch;
    swatch.colour = juce::Colour (0xff20c040);
    swatch.setSize (40, 20);

    for (auto scale : {1.0f, 2.0f})
    {
        const auto image = ComponentRender::paint (swatch, scale);
        EXPECT_EQ (image.getPixelAt ((int) (20 * scale), (int) (10 * scale)).getARGB(), 0xff20c040u);
        // The outline runs along x = 1 (half a pixel in either side at scale 1).
        const auto edge = image.getPixelAt ((int) (1 * scale), (int) (10 * scale));
        EXPECT_NE (edge.getARGB(), 0xff20c040u);
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), Theme::background); // corners stay outside
    }
}

TEST (ColourSwatch, CallOutAndSelectorTakeTheThemeColours)
{
    SwatchFixture f;
    f.root.setSize (420, 380);
    f.page->setBounds (0, 0, 420, 380);
    f.page->swatch.setBounds (40, 40, 60, 24);

    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        f.look->lookAndFeel.applyThemeColours();
        f.root.sendLookAndFeelChange();
        f.open();
        auto* box = f.page->swatch.getCallOutBox();
        auto* selector = f.page->swatch.getSelector();
        ASSERT_NE (box, nullptr);

        for (auto scale : {1.0f, 2.0f})
        {
            const auto image = ComponentRender::paint (f.root, scale);
            const auto at = [&] (juce::Point<int> p)
            { return image.getPixelAt ((int) ((float) p.x * scale), (int) ((float) p.y * scale)); };

            // The bubble's frame between its edge and the selector, and the selector's own
            // background, in the surface colour: not the framework's greys.
            const auto selectorArea = f.root.getLocalArea (selector, selector->getLocalBounds());
            EXPECT_EQ (at ({selectorArea.getX() - 2, selectorArea.getCentreY()}).getARGB(), Theme::surface);
            EXPECT_EQ (at ({selectorArea.getX() + 1, selectorArea.getBottom() - 2}).getARGB(),
                       Theme::surface);
        }
        f.page->swatch.closeSelector();
        pumpMessagesFor (30);
    }
}
