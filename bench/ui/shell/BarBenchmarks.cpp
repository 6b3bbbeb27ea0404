#include "core/PresetManager.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/shell/FooterBar.h"
#include "ui/shell/HeaderBar.h"

#include "../../../tests/helpers/ParameterHost.h"
#include "../../../tests/helpers/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr float barScale = 2.0f;

/** Views that do nothing, so that only the footer's own work is timed. */
/** Paints the bar with its children into an image at display scale 2, as a HiDPI window would;
    with `invalidateEachFrame` every child is drawn anew (a theme change, a resize, a relabel),
    otherwise the children composite their cached drawings. */
void paintBar (benchmark::State& state, juce::Component& bar, bool invalidateEachFrame)
{
    juce::Image image (juce::Image::ARGB, (int) ((float) bar.getWidth() * barScale),
                       (int) ((float) bar.getHeight() * barScale), true);

    for (auto _ : state)
    {
        if (invalidateEachFrame)
            for (auto* child : bar.getChildren())
                child->repaint();

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (barScale));
        bar.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }

    state.SetItemsProcessed (state.iterations());
}

struct Footer
{
    Footer()
    {
        // The oscilloscope's row is the fullest: sixteen controls and five dividers.
        bar.setBounds (0, 0, 1576, 52);
        bar.setViewMode (oscilloscopeView);
        bar.setVisible (true);
    }

    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    ParameterHost host;
    DisplayState state;
    FooterBar bar {state, host.parameters};
};

struct Header
{
    Header()
    {
        bar.setBounds (0, 0, 1576, 40);
        bar.setUpdateStatus (true, "1.4.0");
        bar.setVisible (true);
    }

    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    HeaderBar bar {{}, {}};
};
} // namespace

static void BM_FooterBar_PaintScale2 (benchmark::State& state)
{
    Footer footer;
    paintBar (state, footer.bar, true);
}
BENCHMARK (BM_FooterBar_PaintScale2)->Unit (benchmark::kMicrosecond);

static void BM_FooterBar_PaintCachedScale2 (benchmark::State& state)
{
    Footer footer;
    paintBar (state, footer.bar, false);
}
BENCHMARK (BM_FooterBar_PaintCachedScale2)->Unit (benchmark::kMicrosecond);

static void BM_HeaderBar_PaintScale2 (benchmark::State& state)
{
    Header header;
    paintBar (state, header.bar, true);
}
BENCHMARK (BM_HeaderBar_PaintScale2)->Unit (benchmark::kMicrosecond);

static void BM_HeaderBar_PaintCachedScale2 (benchmark::State& state)
{
    Header header;
    paintBar (state, header.bar, false);
}
BENCHMARK (BM_HeaderBar_PaintCachedScale2)->Unit (benchmark::kMicrosecond);

// The editor's 200 ms tick relabels the preset button, which lays the bar out again.
static void BM_HeaderBar_RefreshPresetLabel (benchmark::State& state)
{
    TemporaryHome home;
    Header header;
    ParameterHost host;
    PresetManager presets {host.parameters};
    header.bar.setPresetManager (&presets);

    for (auto _ : state)
        header.bar.refreshPresetLabel();

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_HeaderBar_RefreshPresetLabel)->Unit (benchmark::kMicrosecond);

// An output change seen on the message thread: the mark is stored and shown at once, which is
// also all that the footer's timer does with a change the audio thread left.
static void BM_FooterBar_OutputMarkUpdate (benchmark::State& state)
{
    Footer footer;
    auto on = false;

    for (auto _ : state)
    {
        footer.bar.parameterChanged ("outputPrimaryEnable", on ? 1.0f : 0.0f);
        on = !on;
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_FooterBar_OutputMarkUpdate)->Unit (benchmark::kMicrosecond);
