#include "BenchHome.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/shell/UIController.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
/** A settings file a user might have (a theme, a loudness scale, a remapped key table), so the
    pages read a realistic file on every access. */
void writePanelSettings (juce::PropertiesFile& settings)
{
    settings.setValue ("uiTheme", juce::var (0));
    settings.setValue ("lufsScaleMin", -30.0);
    settings.setValue ("lufsScaleMax", 0.0);
    for (int i = 0; i < 19; ++i)
        settings.setValue ("keyRemap_" + juce::String (i), 65 + i);
}

/** What the panel is built on: the two views it drives and a parameter tree. */
struct PanelSetting
{
    BenchHome home {writePanelSettings};
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    TessarinAudioProcessor processor;
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    DisplayState displayState;
    UIController controller;

    std::unique_ptr<PreferencePanel> open()
    {
        auto panel = std::make_unique<PreferencePanel> (spectrum, displayState, processor.parameters,
                                                        &spectrum, &scope, std::function<void()> {});
        panel->setLookAndFeel (&look->lookAndFeel);
        panel->setSize (PreferencePanel::defaultWidth, PreferencePanel::defaultHeight);
        panel->setLiveKeyTable (&controller);
        panel->loadKeyTable();
        return panel;
    }
};

/** Paints the panel where the editor puts it, in a window of `width` x `height` at `scale`. */
void paintInWindow (juce::Image& image, juce::Component& panel, int width, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setOrigin (width - 628, 36);
    panel.paintEntireComponent (g, false);
}
} // namespace

// Opening the settings panel: building it with its seven pages (which read their settings)
// and its first paint at scale 1. Target: below 50 ms.
static void BM_PreferencePanel_OpenToFirstPaint (benchmark::State& state)
{
    PanelSetting setting;
    juce::Image image (juce::Image::ARGB, 1100, 600, true);

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto panel = setting.open();
        paintInWindow (image, *panel, 1100, 1.0f);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        benchmark::DoNotOptimize (image.getPixelAt (600, 100));
        panel->setLookAndFeel (nullptr);
    }
}
BENCHMARK (BM_PreferencePanel_OpenToFirstPaint)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (30);

// Switching pages: the page button's click and the repaint of the panel at scale 1, across all
// seven pages. Target: below 10 ms. Items are page switches.
static void BM_PreferencePanel_PageSwitch (benchmark::State& state)
{
    PanelSetting setting;
    auto panel = setting.open();
    juce::Image image (juce::Image::ARGB, 1100, 600, true);
    paintInWindow (image, *panel, 1100, 1.0f);
    int page = 0;

    for (auto _ : state)
    {
        page = (page + 1) % PreferencePanel::numPages;
        panel->getPageButton (page).setToggleState (true, juce::sendNotificationSync);
        paintInWindow (image, *panel, 1100, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (600, 100));
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
    panel->setLookAndFeel (nullptr);
}
BENCHMARK (BM_PreferencePanel_PageSwitch)->Unit (benchmark::kMillisecond);

// The open panel's paint in a 1600 x 900 window at display scale 2, per page. Target: below
// 4 ms. Items are frames.
static void BM_PreferencePanel_Paint (benchmark::State& state)
{
    PanelSetting setting;
    auto panel = setting.open();
    panel->selectPage ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, 3200, 1800, true);
    paintInWindow (image, *panel, 1600, 2.0f);

    for (auto _ : state)
    {
        paintInWindow (image, *panel, 1600, 2.0f);
        benchmark::DoNotOptimize (image.getPixelAt (3000, 100));
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
    panel->setLookAndFeel (nullptr);
}
BENCHMARK (BM_PreferencePanel_Paint)
    ->DenseRange (0, PreferencePanel::numPages - 1)
    ->Unit (benchmark::kMillisecond);
