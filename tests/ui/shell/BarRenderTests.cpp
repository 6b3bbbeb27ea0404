/*
 * Renders the footer, the header, the save-preset dialog and the bar icons to image files and
 * checks a few layout facts along the way. Stack piles bars one under another with a gap.
 * FooterSheet builds three footers over the one parameter host, one per view, each with pills set
 * to states other than the defaults so the renders show them. ComponentRender::writeThemedSet
 * takes a callback that puts the current theme's colours back onto whatever it renders. The icon
 * sheet is drawn straight into an image and written with writePng.
 */
#include "BarTestSupport.h"
#include "ComponentRender.h"
#include "FooterControls.h"
#include "TemporaryHome.h"
#include "core/PresetManager.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/shell/BarIcons.h"
#include "ui/shell/FooterBar.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/SavePresetDialog.h"

#include <gtest/gtest.h>

namespace BarRenderTests
{
using namespace BarTestSupport;

namespace
{
// The bar widths for the narrowest and a wide editor, each 24 less than the editor width.
constexpr int narrowWidth = 1100 - 24;
constexpr int wideWidth = 1600 - 24;

/** Bars stacked one above the other with a gap, over the theme's background. */
class Stack : public juce::Component
{
public:
    static constexpr int gap = 10;

    void add (juce::Component& bar, int height)
    {
        addAndMakeVisible (bar);
        // The child count already includes the bar just added, so only the second and later bars
        // get the gap: the footers land at y 0, 62 and 124. The stack's width must be set before
        // the first add, because each bar takes that width.
        bar.setBounds (0, getHeight() + (getNumChildComponents() > 1 ? gap : 0), getWidth(), height);
        setSize (getWidth(), bar.getBottom());
    }
};

/** Three footers, one per view, each showing other states of its pills. */
struct FooterSheet
{
    // Each footer gets its own DisplayState from states, and all of them share the host's
    // parameters.
    explicit FooterSheet (int width)
    {
        stack.setSize (width, 0);
        for (size_t i = 0; i < footers.size(); ++i)
        {
            // states is declared before footers, so each DisplayState exists before the footer
            // that uses it and is destroyed after it.
            footers[i] = std::make_unique<FooterBar> (states[i], host.parameters);
            stack.add (*footers[i], 52);
        }

        // Spectrum: a reference file available and heard, MID's output muted, HOLD on.
        auto& spectrumFooter = *footers[0];
        spectrumFooter.setReferenceAvailable (true);
        spectrumFooter.setReferenceSource (fileReference, "final-master-v3.wav");
        spectrumFooter.setListening (true);
        spectrumFooter.setReferencePanelOpen (true);
        controlsOf (spectrumFooter).midButton.setShownOn (false);
        // dontSendNotification changes only what the buttons show; no button handler runs.
        controlsOf (spectrumFooter).holdButton.setToggleState (true, juce::dontSendNotification);
        controlsOf (spectrumFooter).stereoButton.setToggleState (true, juce::dontSendNotification);

        // Oscilloscope in "L+R": SIDE hidden in its slot; free running; spectral colours on.
        auto& scopeFooter = *footers[1];
        scopeFooter.setViewMode (oscilloscopeView);
        controlsOf (scopeFooter).channelPill.setSelectedIndex (3);
        // The pill and the footer are both set to mode 3, so what the pill shows agrees with the
        // footer's layout.
        scopeFooter.setChannelMode (3);
        controlsOf (scopeFooter).syncPill.setSelectedIndex (1);
        // The handler is called directly, as a pick by the user would call it; setSelectedIndex on
        // its own does not run it.
        controlsOf (scopeFooter).syncPill.onSelect (1);
        controlsOf (scopeFooter).spectralButton.setToggleState (true, juce::dontSendNotification);
        scopeFooter.setReferenceAvailable (true);
        // A sidechain source is given an empty name, unlike the file source above it.
        scopeFooter.setReferenceSource (sidechainReference, {});
        controlsOf (scopeFooter).lufsButton.setToggleState (true, juce::dontSendNotification);

        // Waterfall: frozen, trace switched off.
        auto& waterfallFooter = *footers[2];
        waterfallFooter.setViewMode (waterfallView);
        controlsOf (waterfallFooter).freezeButton.setToggleState (true, juce::dontSendNotification);
        controlsOf (waterfallFooter).ghostButton.setToggleState (false, juce::dontSendNotification);
    }

    void retheme()
    {
        for (auto& footer : footers)
            footer->applyThemeColours();
    }

    // Declared first, so the look-and-feel holder is created before any footer and released after
    // all of them.
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    ParameterHost host;
    Stack stack;
    std::array<DisplayState, 3> states;
    std::array<std::unique_ptr<FooterBar>, 3> footers;
};
} // namespace

TEST (BarRenders, FooterInEachViewAtTheNarrowestAndAWideEditor)
{
    for (auto width : {narrowWidth, wideWidth})
    {
        FooterSheet sheet (width);
        // The callback rethemes every footer, so each themed image shows that theme's colours.
        ComponentRender::writeThemedSet (sheet.stack, "FooterBar-" + juce::String (width),
                                         [&] { sheet.retheme(); });

        // Nothing of a footer's left group runs into its meter switches, and nothing leaves it.
        for (auto& footer : sheet.footers)
        {
            for (auto* child : footer->getChildren())
            {
                // The meter switches and any hidden child are skipped; every other child must end
                // left of the LUFS switch and begin at x 0 or later.
                if (!child->isVisible() || child == &controlsOf (*footer).lufsButton ||
                    child == &controlsOf (*footer).stereoButton)
                    continue;
                EXPECT_LT (child->getRight(), controlsOf (*footer).lufsButton.getX()) << width;
                EXPECT_GE (child->getX(), 0);
            }
        }
    }
}

TEST (BarRenders, HeaderWithItsPresetUpdateBadgeAndNotice)
{
    TemporaryHome home;
    auto look = getSharedLnfHolder();
    ParameterHost host;
    PresetManager presets (host.parameters);
    ASSERT_TRUE (presets.savePreset ("Drums"));
    // Changing gain after saving "Drums" makes the preset differ from what was saved, so the
    // header shows "Drums*".
    host.parameters.getParameter ("gain")->setValueNotifyingHost (0.8f);

    for (auto width : {narrowWidth, wideWidth})
    {
        Stack stack;
        stack.setSize (width, 0);
        HeaderBar plain ({}, {});
        HeaderBar busy ({}, [] {}); // with the "CAL" pill
        stack.add (plain, 40);
        stack.add (busy, 40);
        busy.setPresetManager (&presets);
        // The busy header shows a preset, an available update and a status notice together, so one
        // render covers all three.
        busy.setUpdateStatus (true, "1.4.0");
        busy.showStatusMessage ("Could not load \"Broken\"");

        ComponentRender::writeThemedSet (stack, "HeaderBar-" + juce::String (width),
                                         [&]
                                         {
                                             plain.applyThemeColours();
                                             busy.applyThemeColours();
                                         });
        EXPECT_EQ (busy.presetButton.getButtonText(), "Drums*");
    }
}

TEST (BarRenders, SavePresetDialogWithARefusal)
{
    auto look = getSharedLnfHolder();
    SavePresetDialog dialog ("Keys");
    dialog.setSize (520, 260);
    dialog.nameEditor.setText ("  init ");
    // The name with spaces around "init" is refused, and the render includes the refusal text.
    dialog.submit();
    ASSERT_TRUE (dialog.getRefusal().isNotEmpty());

    ComponentRender::writeThemedSet (dialog, "SavePresetDialog",
                                     [&]
                                     {
                                         // The dialog is rethemed through the look-and-feel and a
                                         // look-and-feel change, not through applyThemeColours.
                                         look->lookAndFeel.applyThemeColours();
                                         dialog.sendLookAndFeelChange();
                                     });
}

TEST (BarRenders, IconsLargeEnoughToJudgeTheirShapes)
{
    // Each icon is paired with the function that returns its SVG text.
    const std::pair<const char*, const juce::String& (*) ()> icons[] {
        {"spectrum", BarIcons::spectrum},
        {"oscilloscope", BarIcons::oscilloscope},
        {"waterfall", BarIcons::waterfall},
        {"midSide", BarIcons::midSide},
        {"leftRight", BarIcons::leftRight},
        {"tonalTransient", BarIcons::tonalTransient},
        {"monoSum", BarIcons::monoSum},
        {"speaker", BarIcons::speaker},
        {"speakerMuted", BarIcons::speakerMuted},
        {"mergingArrows", BarIcons::mergingArrows},
        {"document", BarIcons::document},
        {"star", BarIcons::star},
        {"padlock", BarIcons::padlock},
        {"dot", BarIcons::dot},
        {"camera", BarIcons::camera},
        {"gear", BarIcons::gear},
        {"questionMark", BarIcons::questionMark}};

    constexpr int cell = 64;
    // One 64-pixel cell per icon in a single row on white; each icon is centred within a 56-pixel
    // square, 4 pixels in from its cell's edges.
    juce::Image sheet (juce::Image::ARGB, cell * (int) std::size (icons), cell, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::white);

    int x = 0;
    for (const auto& [name, icon] : icons)
    {
        SCOPED_TRACE (name);
        // A null drawable or empty drawable bounds means the SVG failed to parse or draws nothing.
        auto drawable = juce::Drawable::createFromSVG (*juce::parseXML (icon()));
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
        drawable->drawWithin (g, juce::Rectangle<float> ((float) x + 4.0f, 4.0f, cell - 8.0f, cell - 8.0f),
                              juce::RectanglePlacement::centred, 1.0f);
        x += cell;
    }
    ComponentRender::writePng (sheet, "BarIcons");
}

} // namespace BarRenderTests
