/*
 * Builds a row of twelve controls like the footer's and paints it at scale 2 into an offscreen
 * image on each iteration. The row has four DropdownPill and eight ToggleButton controls, some
 * with SVG icons. Each control records its own width in the "width" property when it is added. The
 * constructor then reads those widths back to lay the controls out left to right. paintRow either
 * asks every control to repaint before each frame or leaves them unchanged, so the two benchmarks
 * compare a full redraw with drawing from each control's cache.
 */
#include "ui/look/DropdownPill.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/look/ToggleButton.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
const char* speaker = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
                      R"(<path d="M1 4h3l4-3v10l-4-3H1z" fill="#000000"/></svg>)";
// The same speaker shape with a cross, used as the trailing icon of every toggle that has a
// leading icon.
const char* muted = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
                    R"(<path d="M1 4h3l4-3v10l-4-3H1z" fill="#000000"/>)"
                    R"(<path d="M9 4l3 4M12 4l-3 4" stroke="#000000" stroke-width="1"/></svg>)";
const char* strokes = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
                      R"(<path d="M2 3h8M2 6h8M2 9h8" stroke="#000000" stroke-width="1.5"/></svg>)";

/** A footer-sized row (1076 × 52) of twelve controls, 28 high, as the footer lays them out:
    four drop-down pills (two with icons) and eight toggles (three split with speakers). */
class PillFooterRow : public juce::Component
{
public:
    PillFooterRow()
    {
        addPill ({"SPEC ", "SCOPE", "WTF  "}, strokes);
        addPill ({"M/S", "L/R", "TRN", "L+R"}, strokes);
        addToggle ("MID  ", speaker, true);
        addToggle ("SIDE ", speaker, true);
        addToggle ("REF", nullptr, false);
        addToggle ("GHOST", speaker, true);
        addToggle ("FREEZE", nullptr, false);
        addToggle ("HOLD", nullptr, false);
        addPill ({"2k", "4k", "8k"}, nullptr);
        addPill ({"30", "60", "120", "240"}, nullptr);
        addToggle ("SHARP", nullptr, false);
        addToggle ("STEREO", nullptr, false);

        setSize (1076, 52);
        // Controls sit side by side at y 12 with a 6 px gap. For example, the first pill is 104
        // wide at x 0, so the second starts at x 110.
        int x = 0;
        for (auto& c : controls)
        {
            // The fallback of 80 is used only for a control without a width property, and both add
            // helpers set one.
            const auto width = c->getProperties().getWithDefault ("width", 80);
            c->setBounds (x, 12, (int) width, 28);
            x += (int) width + 6;
        }
    }

    // Marking every control dirty is what forces a full redraw on the next paint, rather than the
    // cached one.
    void invalidateAll()
    {
        for (auto& c : controls)
            c->repaint();
    }

private:
    void addPill (juce::StringArray items, const char* icon)
    {
        auto pill = std::make_unique<DropdownPill> (std::move (items), juce::Colour (Theme::accent));
        if (icon != nullptr)
            pill->setIcon (icon, 10.0f);
        // Pills are 104 wide with an icon and 78 without.
        pill->getProperties().set ("width", icon != nullptr ? 104 : 78);
        add (std::move (pill));
    }

    void addToggle (const char* label, const char* icon, bool split)
    {
        auto toggle = std::make_unique<ToggleButton> (label, juce::Colour (Theme::primaryTrace), 14.0f);
        toggle->setSize (100, 28);
        if (icon != nullptr)
        {
            toggle->setLeadingIcon (icon, 0.0f, 10.0f);
            toggle->setTrailingIcon (muted);
        }
        toggle->setSplitIcon (split);
        // The toggle's initial state follows split, so the three split toggles start on and the
        // others start off.
        toggle->setToggleState (split, juce::dontSendNotification);
        // The ideal width is read after the label, icons and split are set.
        toggle->getProperties().set ("width", toggle->getIdealWidth());
        add (std::move (toggle));
    }

    // The vector owns each control, while addAndMakeVisible only adds it to this row as a visible
    // child.
    void add (std::unique_ptr<juce::Component> c)
    {
        addAndMakeVisible (*c);
        controls.push_back (std::move (c));
    }

    std::vector<std::unique_ptr<juce::Component>> controls;
};

void paintRow (benchmark::State& state, bool invalidateEachFrame)
{
    auto look = getSharedLnfHolder();
    PillFooterRow row;
    constexpr float scale = 2.0f;
    // At scale 2 the 1076 × 52 row gives a 2152 × 104 image.
    juce::Image image (juce::Image::ARGB, (int) (row.getWidth() * scale), (int) (row.getHeight() * scale),
                       true);

    for (auto _ : state)
    {
        if (invalidateEachFrame)
            row.invalidateAll();

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        row.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }

    // Twelve items a frame, one per control, so the rate reads as controls per second.
    state.SetItemsProcessed (state.iterations() * 12);
}
} // namespace

// Every control drawn anew (a theme change, a resize): the cost that counts against the
// frame budget.
static void BM_PillWidgets_FooterRowRepaintScale2 (benchmark::State& state)
{
    paintRow (state, true);
}
BENCHMARK (BM_PillWidgets_FooterRowRepaintScale2)->Unit (benchmark::kMicrosecond);

// Nothing changed: each control composites its cached image.
static void BM_PillWidgets_FooterRowCachedScale2 (benchmark::State& state)
{
    paintRow (state, false);
}
BENCHMARK (BM_PillWidgets_FooterRowCachedScale2)->Unit (benchmark::kMicrosecond);
