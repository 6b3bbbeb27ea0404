#include "Gallery.h"
#include "SpectrumGalleryScenes.h"

// The spectrum view, its backdrop pieces and the waterfall in both themes at scales 1 and 2:
// the pictures their render tests probe, to be looked at as a whole.
namespace
{
SpectrumGallery::WriteImage into (Gallery::Shots& gallery)
{
    return [&gallery] (const juce::Image& image, const juce::String& name) { gallery.add (name, image); };
}
} // namespace

GALLERY_RENDER (spectrum, Scenes)
{
    SpectrumGallery::renderSpectrumScenes (into (gallery));
}

GALLERY_RENDER (spectrum, SkinScene)
{
    SpectrumGallery::renderSpectrumSkinScene (into (gallery));
}

GALLERY_RENDER (spectrum, Backdrop)
{
    SpectrumGallery::renderBackdropScenes (into (gallery));
}

GALLERY_RENDER (waterfall, Scenes)
{
    SpectrumGallery::renderWaterfallScenes (into (gallery));
}
