#include "../../../tests/helpers/TemporaryHome.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/CurveOrderPanel.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
juce::MouseEvent mouseAt (juce::Component& component, float y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position (60.0f, y);
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), position,
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component,
        now, position, now, 1, false);
}

struct StackingRig
{
    StackingRig()
    {
        panel.setSize (580, 130);
        panel.setVisible (true);
    }

    /** The step of a drag: the pointer moved over the next row (a swap), and the list
        repainted as the message loop would paint it. */
    void dragStep (float scale)
    {
        y = y > 60.0f ? 24.0f : 96.0f;
        panel.mouseDrag (mouseAt (panel, y));
        if (!image.isValid())
            image = juce::Image (juce::Image::ARGB, (int) std::ceil (580 * scale),
                                 (int) std::ceil (130 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintEntireComponent (g, false);
    }

    TemporaryHome home;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    CurveOrderPanel panel {spectrum, &scope};
    juce::Image image;
    float y = 96.0f;
};

/** One step of a drag in the stacking list (a swap and a repaint). arg: scale x 100. */
void BM_CurveOrderPanel_DragStep (benchmark::State& state)
{
    StackingRig rig;
    const auto scale = (float) state.range (0) / 100.0f;
    rig.panel.mouseDown (mouseAt (rig.panel, rig.y));
    for (auto _ : state)
        rig.dragStep (scale);
    rig.panel.mouseUp (mouseAt (rig.panel, rig.y));
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_CurveOrderPanel_DragStep)
    ->ArgName ("scale%")
    ->Arg (100)
    ->Arg (200)
    ->Unit (benchmark::kMicrosecond);

/** The release: the order written to the settings file and handed to both views. */
void BM_CurveOrderPanel_Release (benchmark::State& state)
{
    StackingRig rig;
    for (auto _ : state)
    {
        rig.panel.mouseDown (mouseAt (rig.panel, 96.0f));
        rig.panel.mouseDrag (mouseAt (rig.panel, 24.0f));
        rig.panel.mouseUp (mouseAt (rig.panel, 24.0f));
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_CurveOrderPanel_Release)->Unit (benchmark::kMicrosecond);
} // namespace
