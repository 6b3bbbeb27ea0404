#include "../../../tests/helpers/FindControl.h"
#include "../../../tests/helpers/ParameterHost.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/CalibrationPanel.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
struct CalibrationRig
{
    explicit CalibrationRig (int type)
    {
        panel.setSize (CalibrationPanel::defaultWidth, CalibrationPanel::defaultHeight);
        FindControl::comboBox (panel, "Type").setSelectedItemIndex (type, juce::sendNotificationSync);
        FindControl::slider (panel, "DC").setValue (1.0, juce::sendNotificationSync);
        FindControl::button (panel, "Test Signal").setToggleState (true, juce::sendNotificationSync);
    }

    void tick() { static_cast<juce::Timer&> (panel).timerCallback(); }

    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    ParameterHost host;
    CalibrationPanel panel {host.parameters};
};

/** The panel's 100 ms tick: nothing for a steady signal, the reading again for the sweep. The
    sweep's spread is worked out only when its rate or the analysis changed (arg 2: every tick,
    with the analysis alternating between the default and the longest FFT). args: type. */
void BM_CalibrationPanel_Tick (benchmark::State& state)
{
    CalibrationRig rig ((int) state.range (0));
    const auto changing = state.range (1) != 0;
    int tick = 0;
    rig.panel.analysisSource = [&]
    {
        const auto size = changing && (tick & 1) != 0 ? 65536 : 8192;
        return ExpectedMeterReading::Analysis {48000.0, size, size / 4};
    };
    for (auto _ : state)
    {
        rig.tick();
        ++tick;
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_CalibrationPanel_Tick)
    ->ArgNames ({"type", "analysisChanges"})
    ->Args ({0, 0})
    ->Args ({1, 0})
    ->Args ({1, 1})
    ->Unit (benchmark::kMicrosecond);

/** The whole panel painted, as after a change of its controls. arg: scale x 100. */
void BM_CalibrationPanel_Paint (benchmark::State& state)
{
    CalibrationRig rig (0);
    const auto scale = (float) state.range (0) / 100.0f;
    juce::Image image (juce::Image::RGB, (int) std::ceil (CalibrationPanel::defaultWidth * scale),
                       (int) std::ceil (CalibrationPanel::defaultHeight * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        rig.panel.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_CalibrationPanel_Paint)
    ->ArgName ("scale%")
    ->Arg (100)
    ->Arg (200)
    ->Unit (benchmark::kMicrosecond);
} // namespace
