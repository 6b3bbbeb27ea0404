#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "WidgetTestSupport.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>

namespace DropdownPillTests
{
using namespace WidgetTestSupport;

namespace
{
/** What a shown menu held, one entry per item. */
struct ShownItem
{
    int id;
    juce::String text;
    bool ticked;
};

/** The menu's items, read back from the popup menu the pill built. */
std::vector<ShownItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<ShownItem> result;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        result.push_back ({item.itemID, item.text, item.isTicked});
    }
    return result;
}

/** A pill whose menu does not open a window: the test sees the menu and answers it, on a
    clock of its own. */
class HeadlessPill : public DropdownPill
{
public:
    using DropdownPill::DropdownPill;

    std::vector<ShownItem> shown;
    int minimumWidth = 0;
    juce::Component* target = nullptr;
    std::function<void (int)> pendingResult;
    int menusShown = 0;
    juce::uint32 clockMs = 100000;

    /** Answers the open menu with an item id (0: dismissed). */
    static void answer (std::function<void (int)>& pending, int itemId)
    {
        auto callback = std::exchange (pending, nullptr);
        ASSERT_TRUE (callback != nullptr) << "no menu was open";
        callback (itemId);
    }

    void choose (int itemId) { answer (pendingResult, itemId); }

    void release() { SyntheticMouse::click (*this, {10.0f, 10.0f}); }

protected:
    void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> onResult) override
    {
        ++menusShown;
        shown = itemsOf (menu);
        minimumWidth = options.getMinimumWidth();
        target = options.getTargetComponent();
        pendingResult = std::move (onResult);
    }

    juce::uint32 now() const override { return clockMs; }
};

/** Counts `onSelect` calls. */
struct Selections
{
    std::vector<int> indexes;
    void attach (DropdownPill& pill)
    {
        pill.onSelect = [this] (int i) { indexes.push_back (i); };
    }
};

std::unique_ptr<HeadlessPill> makePill (juce::StringArray items = {"2k", "4k", "8k"})
{
    auto pill = std::make_unique<HeadlessPill> (std::move (items), juce::Colours::orange);
    pill->setBounds (0, 0, 90, 20);
    pill->setVisible (true);
    return pill;
}
} // namespace

TEST (DropdownPill, MenuShowsTheItemsWithTheSelectedOneTickedAndReportsAChoiceOnce)
{
    auto pill = makePill();
    Selections selections;
    selections.attach (*pill);
    pill->setSelectedIndex (1);

    pill->release();
    ASSERT_EQ (pill->menusShown, 1);
    ASSERT_EQ (pill->shown.size(), 3u);
    EXPECT_EQ (pill->shown[0].id, 1);
    EXPECT_EQ (pill->shown[1].text, "4k");
    EXPECT_TRUE (pill->shown[1].ticked);
    EXPECT_FALSE (pill->shown[0].ticked || pill->shown[2].ticked);
    EXPECT_EQ (pill->minimumWidth, 90);
    EXPECT_EQ (pill->target, pill.get());

    pill->choose (3); // "8k"
    EXPECT_EQ (pill->getSelectedIndex(), 2);
    EXPECT_EQ (selections.indexes, std::vector<int> {2});

    // Choosing the shown item again still reports it.
    pill->clockMs += 1000;
    pill->release();
    pill->choose (3);
    EXPECT_EQ (selections.indexes, (std::vector<int> {2, 2}));

    // Following the model does not report.
    pill->setSelectedIndex (0);
    EXPECT_EQ (selections.indexes.size(), 2u);
}

TEST (DropdownPill, DismissingChangesNothingAndTheDismissingClickDoesNotReopen)
{
    auto pill = makePill();
    Selections selections;
    selections.attach (*pill);
    pill->setSelectedIndex (1);

    pill->release();
    pill->choose (0); // Escape, or a click elsewhere or on the pill itself
    EXPECT_EQ (pill->getSelectedIndex(), 1);
    EXPECT_TRUE (selections.indexes.empty());

    // The release of the click that dismissed the menu over the pill arrives at once.
    pill->release();
    pill->clockMs += 199;
    pill->release();
    EXPECT_EQ (pill->menusShown, 1);

    pill->clockMs += 1; // 200 ms after the dismissal
    pill->release();
    EXPECT_EQ (pill->menusShown, 2);
}

TEST (DropdownPill, IndexOutsideTheListShowsNothingAndTicksNothing)
{
    auto pill = makePill();
    pill->setSelectedIndex (7);
    pill->release();

    ASSERT_EQ (pill->shown.size(), 3u);
    for (const auto& item : pill->shown)
        EXPECT_FALSE (item.ticked) << item.text;
}

TEST (DropdownPill, DisabledPillOpensNoMenu)
{
    juce::Component parent;
    auto pill = makePill();
    parent.addAndMakeVisible (*pill);

    pill->setEnabled (false);
    pill->release();
    EXPECT_EQ (pill->menusShown, 0);

    pill->setEnabled (true);
    parent.setEnabled (false); // a disabled ancestor disables the pill too
    pill->release();
    EXPECT_EQ (pill->menusShown, 0);
}

TEST (DropdownPill, AChoiceFromAListThatChangedWhileOpenGoesByItsText)
{
    struct Case
    {
        const char* name;
        juce::StringArray newItems;
        int chosenId; // in the list as it was shown: "2k", "4k", "8k"
        int selected; // afterwards; -1: unchanged (1)
        bool reported;
    };

    const Case cases[] = {
        {"reordered: the same text is chosen", {"8k", "2k", "4k"}, 3, 0, true},
        {"shortened, the chosen text is gone", {"2k", "4k"}, 3, -1, false},
        {"shortened, the chosen text remains", {"4k"}, 2, 0, true},
        {"emptied", {}, 1, -1, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto pill = makePill();
        Selections selections;
        selections.attach (*pill);
        pill->setSelectedIndex (1);

        pill->release();
        pill->setItems (c.newItems);
        pill->choose (c.chosenId);

        EXPECT_EQ (pill->getSelectedIndex(), c.selected < 0 ? 1 : c.selected);
        EXPECT_EQ (selections.indexes.size(), c.reported ? 1u : 0u);
        if (c.reported)
        {
            EXPECT_EQ (selections.indexes.front(), c.selected);
        }
    }
}

TEST (DropdownPill, AMenuResultAfterThePillIsGoneIsIgnored)
{
    auto pill = makePill();
    int reported = 0;
    pill->onSelect = [&] (int) { ++reported; };

    pill->release();
    auto pending = std::move (pill->pendingResult);
    pill.reset(); // the editor closed while its menu was open

    HeadlessPill::answer (pending, 2);
    EXPECT_EQ (reported, 0);
}

TEST (DropdownPill, SeparatorAndDisabledOutlineColours)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    const auto colour = juce::Colour (0xffffffff);
    const auto background = juce::Colour (Theme::background);

    Sheet sheet;
    auto& pill = sheet.add<DropdownPill> (0, 100, juce::StringArray {"Med"}, colour);
    sheet.layout (24);
    const auto origin = pill.getPosition();

    // From the right: 8 gap, the marker, 8 gap, the separator item (1 wide); the line runs
    // through its centre from y 8 to y 16 in the colour at alpha 0x40. The centre need not
    // sit on a pixel centre, so the line's coverage is summed over the two columns it can touch.
    const auto markerWidth =
        Typography::stringWidth (Typography::makeBoldFont (14.0f), juce::String::fromUTF8 ("\xe2\x96\xbe"));
    const auto centre = (float) origin.x + 100.0f - 8.0f - markerWidth - 8.0f - 0.5f;
    const auto firstColumn = (int) std::floor (centre - 0.5f);
    auto image = ComponentRender::paint (sheet);
    const auto rise = [&] (int x, int y) { return pixel (image, x, y).getGreen() - background.getGreen(); };
    const auto expectedRise =
        background.overlaidWith (colour.withAlpha ((juce::uint8) 0x40)).getGreen() - background.getGreen();

    EXPECT_NEAR (rise (firstColumn, origin.y + 12) + rise (firstColumn + 1, origin.y + 12), expectedRise, 3);
    EXPECT_EQ (rise (firstColumn, origin.y + 4) + rise (firstColumn + 1, origin.y + 4), 0)
        << "the line starts at y 8";

    // Disabled: the dimmed fill with a faint outline in the dimmed text colour.
    pill.setEnabled (false);
    image = ComponentRender::paint (sheet);
    const auto faint = background.overlaidWith (juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 0x4C));
    EXPECT_TRUE (near (pixel (image, origin.x + 50, origin.y), faint, 3))
        << describe (pixel (image, origin.x + 50, origin.y));
}

TEST (DropdownPill, HoveredFillIsARampAndTextAndMarkerTakeTheColour)
{
    ScopedThemeState restoreTheme;
    const auto block = juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x96\x88"), 3);
    const auto colour = juce::Colour (0xff4c8bd8);

    for (auto themeId : {Theme::dark, Theme::light})
    {
        SCOPED_TRACE (themeId);
        Theme::applyTheme (themeId);
        const auto background = juce::Colour (Theme::background);
        Sheet sheet;
        auto& normal = sheet.add<DropdownPill> (0, 110, juce::StringArray {block}, colour);
        auto& hovered = sheet.add<DropdownPill> (0, 110, juce::StringArray {block}, colour);
        auto& disabled = sheet.add<DropdownPill> (0, 110, juce::StringArray {block}, colour);
        disabled.setEnabled (false);
        sheet.layout (24);
        SyntheticMouse::enter (hovered, {5.0f, 5.0f});

        const auto image = ComponentRender::paint (sheet, 2.0f);
        const auto at = [&] (const juce::Component& c, int x, int y)
        { return pixel (image, (c.getX() + x) * 2, (c.getY() + y) * 2); };

        // Fill below the text: plain, or a ramp from brighter at the top to halved at the bottom.
        const auto fill = juce::Colour (Theme::buttonFill);
        EXPECT_TRUE (near (at (normal, 50, 1), background.overlaidWith (fill), 3));
        const auto lifted = fill.brighter (0.1f);
        const auto halved = juce::Colour::fromRGBA (lifted.getRed() / 2, lifted.getGreen() / 2,
                                                    lifted.getBlue() / 2, lifted.getAlpha());
        // Pixel rows 2 and 44 of the double-size image: their centres lie at y 1.25 and 22.25 of 23.
        const auto ramp = [&] (float y)
        { return background.overlaidWith (lifted.interpolatedWith (halved, y / 23.0f)); };
        EXPECT_TRUE (near (at (hovered, 50, 1), ramp (1.25f), 3)) << describe (at (hovered, 50, 1));
        EXPECT_TRUE (near (at (hovered, 50, 22), ramp (22.25f), 3)) << describe (at (hovered, 50, 22));

        // The text (left, after 8) and the marker (right) in the colour; faint when disabled.
        const auto textX = 8 + (int) Typography::stringWidth (Typography::makeBoldFont (14.0f), block) / 2;
        EXPECT_TRUE (near (at (normal, textX, 12), colour, 6)) << describe (at (normal, textX, 12));
        EXPECT_TRUE (PixelProbes::holds (image, (normal.getBounds().withTrimmedLeft (90)) * 2, colour, 24))
            << "the marker";
        const auto faint =
            background.overlaidWith (juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 0x4C));
        EXPECT_TRUE (near (at (disabled, textX, 12),
                           background.overlaidWith (fill).overlaidWith (
                               juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 0x4C)),
                           6))
            << describe (at (disabled, textX, 12)) << " faint would be " << describe (faint);
    }
}

} // namespace DropdownPillTests
