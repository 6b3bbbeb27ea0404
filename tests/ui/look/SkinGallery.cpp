#include "BinaryData.h"
#include "Gallery.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/Theme.h"

// The event themes' pictures with their moving overlays, as the window shows them at full
// opacity: at time 0 (also the frozen frame shown with animation off), at a moment when the
// theme's events show (strobe, flash, beat...) and at an ordinary moment.

namespace
{
/** A theme's built-in picture with its overlay at a time, as the window shows it at full
    opacity, at half the design size. */
juce::Image sceneAt (int themeId, double time)
{
    int size = 0;
    const auto* data =
        BinaryData::getNamedResource (Theme::getSkinBackgroundName (themeId).toRawUTF8(), size);
    auto picture = juce::Drawable::createFromImageData (data, (size_t) size);

    juce::Image image (juce::Image::RGB, 800, 450, false);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (Theme::getPalette (themeId).background));
    g.addTransform (juce::AffineTransform::scale (0.5f));
    picture->draw (g, 1.0f);
    SkinAnimations::paint (g, themeId, time, 1.0f);
    return image;
}
} // namespace

GALLERY_RENDER (look, SkinScenes)
{
    struct Scene
    {
        int themeId;
        const char* name;
        double liveliest;
    };
    const Scene scenes[] {{Theme::halloween, "halloween", 3.3}, {Theme::merryChristmas, "christmas", 2.5},
                          {Theme::techno, "techno", 8.02},      {Theme::drumAndBass, "dnb", 5.6},
                          {Theme::hipHop, "hiphop", 6.6},       {Theme::synthWave, "synthwave", 10.3},
                          {Theme::corvalune, "corvalune", 0.9}};

    for (const auto& scene : scenes)
        for (auto time : {0.0, scene.liveliest, 41.3})
            gallery.add (juce::String (scene.name) + "-t" + juce::String (time, 2),
                         sceneAt (scene.themeId, time));
}
