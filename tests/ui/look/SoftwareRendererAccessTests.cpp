#include "ui/look/SoftwareRendererAccess.h"

#include <gtest/gtest.h>

#if TESSARIN_RENDERER_INTERNALS

// The state read is the one the context draws with: its target image, its transform (an
// origin and a scale) and its clip, in the target's pixels.
TEST (SoftwareRendererAccess, ReadsTheStateTheContextDrawsWith)
{
    juce::Image target (juce::Image::RGB, 40, 30, true);
    juce::Graphics g (target);
    g.setOrigin ({5, 3});
    g.reduceClipRegion ({2, 1, 10, 8});

    auto* state = SoftwareRendererAccess::stateOf (g);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->image, target);
    EXPECT_TRUE (state->transform.isOnlyTranslated);
    EXPECT_EQ (state->transform.offset, juce::Point<int> (5, 3));
    ASSERT_NE (state->clip, nullptr);
    EXPECT_EQ (state->clip->getClipBounds(), juce::Rectangle<int> (7, 4, 10, 8));

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    auto* scaled = SoftwareRendererAccess::stateOf (g);
    ASSERT_NE (scaled, nullptr);
    EXPECT_FALSE (scaled->transform.isOnlyTranslated);
    EXPECT_EQ (scaled->transform.transformed (juce::Rectangle<int> (1, 1, 2, 2)),
               juce::Rectangle<int> (7, 5, 4, 4));
}

// JUCE 8 has no renderer besides the software one that draws without a window (its PostScript
// renderer is gone).
#if JUCE_MAJOR_VERSION < 8
TEST (SoftwareRendererAccess, NothingBehindAnotherRenderer)
{
    juce::MemoryOutputStream out;
    juce::LowLevelGraphicsPostScriptRenderer postScript (out, "access", 20, 20);
    juce::Graphics g (postScript);
    EXPECT_EQ (SoftwareRendererAccess::stateOf (g), nullptr);
}
#endif
#endif
