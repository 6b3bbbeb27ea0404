#include "ComponentRender.h"
#include "SpectrumBackdropPreview.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SpectrumBackdropRender, GridLinesAndOverlaysAtBothSizesScalesAndThemes)
{
    for (const bool split : {false, true})
        for (const auto& [width, height] : {std::pair {1600, 900}, std::pair {800, 450}})
        {
            SpectrumBackdropPreview preview (split);
            preview.setSize (width, height);
            const auto name = juce::String ("spectrum-backdrop-") + (split ? "split-" : "") +
                              juce::String (width) + "x" + juce::String (height);
            ComponentRender::writeThemedSet (preview, name, [&preview] { preview.applyThemeColours(); });
        }
}

TEST (SpectrumBackdropRender, CrtEffectAtFullStrength)
{
    SpectrumBackdropPreview preview (false);
    preview.setSize (800, 450);
    preview.setCrtEffect (true);
    for (int tick = 0; tick < 20; ++tick)
        preview.timerCallback();
    ComponentRender::writeThemedSet (preview, "spectrum-backdrop-crt-800x450",
                                     [&preview] { preview.applyThemeColours(); }, {1.0f});
}
