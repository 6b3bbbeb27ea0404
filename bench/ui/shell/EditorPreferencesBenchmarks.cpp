#include "../../../tests/helpers/FindControl.h"
#include "PreparedProcessor.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
PreferencePanel* openPanel (TessarinAudioProcessorEditor& editor)
{
    return dynamic_cast<PreferencePanel*> (editor.getOverlayHost().get (OverlayKind::preferences));
}

/** Cancels the open panel and deletes it at once (no message loop runs here). */
void closePanel (TessarinAudioProcessorEditor& editor)
{
    if (auto* panel = openPanel (editor))
        panel->cancel();
    editor.getOverlayHost().deleteNow (OverlayKind::preferences);
}

/** A 1600 x 900 window with the settings panel open (`panel` null if it did not open); the
    panel is closed with the window. */
struct WindowWithPanel
{
    WindowWithPanel()
    {
        editor.setSize (1600, 900);
        editor.togglePreferencePanel();
        panel = openPanel (editor);
    }

    ~WindowWithPanel() { closePanel (editor); }

    PreparedProcessor prepared {1600, 900};
    TessarinAudioProcessorEditor editor {prepared.processor};
    PreferencePanel* panel = nullptr;
};
} // namespace

// The settings button in an open 1100 x 600 window: the panel built and wired to the editor,
// then the window's first paint with it. Closing is not timed. Target: below 50 ms.
static void BM_TessarinAudioProcessorEditor_OpenPreferencePanel (benchmark::State& state)
{
    PreparedProcessor prepared (1100, 600);
    auto& processor = prepared.processor;
    TessarinAudioProcessorEditor editor (processor);
    juce::Image image (juce::Image::ARGB, 1100, 600, true);
    paintInto (image, editor, 1.0f);

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        editor.togglePreferencePanel();
        paintInto (image, editor, 1.0f);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        benchmark::DoNotOptimize (image.getPixelAt (700, 100));
        closePanel (editor);
    }
}
BENCHMARK (BM_TessarinAudioProcessorEditor_OpenPreferencePanel)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (30);

// The whole 1600 x 900 window at display scale 2 with the panel open on each page: what a frame
// costs while the user is in the settings. Target for the panel's own paint: below 4 ms.
static void BM_TessarinAudioProcessorEditor_PaintWithPreferencePanel (benchmark::State& state)
{
    WindowWithPanel window;
    auto& editor = window.editor;
    if (window.panel == nullptr)
    {
        state.SkipWithError ("no settings panel");
        return;
    }
    window.panel->selectPage ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, 3200, 1800, true);
    paintInto (image, editor, 2.0f);

    for (auto _ : state)
    {
        paintInto (image, editor, 2.0f);
        benchmark::DoNotOptimize (image.getPixelAt (3000, 100));
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
}
BENCHMARK (BM_TessarinAudioProcessorEditor_PaintWithPreferencePanel)
    ->DenseRange (0, PreferencePanel::numPages - 1)
    ->Unit (benchmark::kMillisecond);

// A "Text Size" choice on the Display page of the open panel in a 1600 x 900 window, between
// the smallest and the largest size: every component re-reads its fonts and colours, the views
// redraw their cached images and the window lays out again. Painting is not timed.
static void BM_TessarinAudioProcessorEditor_TextSizeChoice (benchmark::State& state)
{
    WindowWithPanel window;
    if (window.panel == nullptr)
    {
        state.SkipWithError ("no settings panel");
        return;
    }

    auto& textSize = FindControl::comboBox (window.panel->getLookTab(), "Text Size");
    int item = 1;
    for (auto _ : state)
    {
        item = item == 1 ? 3 : 1;
        textSize.setSelectedId (item, juce::sendNotificationSync);
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
}
BENCHMARK (BM_TessarinAudioProcessorEditor_TextSizeChoice)->Unit (benchmark::kMillisecond);
