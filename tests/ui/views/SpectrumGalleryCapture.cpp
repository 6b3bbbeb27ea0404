#include "SpectrumGalleryScenes.h"

#include <gtest/gtest.h>

// Writes every picture of SpectrumGalleryScenes.h into <build>/test-renders/spectrum-gallery/
// (run with --gtest_also_run_disabled_tests); the render gallery program takes these scenes over.
TEST (SpectrumGallery, DISABLED_WritesEveryScene)
{
    const auto folder = ComponentRender::renderFolder().getChildFile ("spectrum-gallery");
    folder.createDirectory();
    SpectrumGallery::renderAll (
        [&folder] (const juce::Image& image, const juce::String& name)
        {
            auto file = folder.getChildFile (name + ".png");
            file.deleteFile();
            juce::FileOutputStream stream (file);
            juce::PNGImageFormat().writeImageToStream (image, stream);
        });
}
