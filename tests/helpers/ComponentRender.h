#pragma once

#include "ScopedThemeState.h"
#include "ui/look/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>

/** Headless drawing of components for tests: paints a component into an image at a display
    scale and writes it as a PNG under the build folder ("<build>/test-renders/"), so a test
    can both probe pixels and leave a picture to look at. Message thread. */
namespace ComponentRender
{
/** The folder the PNGs go to, created on first use. */
inline juce::File renderFolder()
{
#ifdef TESSARIN_TEST_BUILD_DIR
    auto folder = juce::File (TESSARIN_TEST_BUILD_DIR).getChildFile ("test-renders");
#else
    auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tessarin-test-renders");
#endif
    folder.createDirectory();
    return folder;
}

/** Paints the component (and its children) into an opaque ARGB image of its size times
    `scale`, over the current theme's background, as the window would show it at that
    display scale. */
inline juce::Image paint (juce::Component& component, float scale = 1.0f)
{
    const auto width = juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale));
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (Theme::background));
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

/** A name made safe for a file name. Unlike `juce::File::createLegalFileName` it keeps "@",
    which marks the display scale ("-dark@2x"). */
inline juce::String legalFileName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.replace ("@", "\x01")).replace ("\x01", "@");
}

/** "<name>@<scale>x", the scale without trailing zeros ("@1x", "@1.5x"). */
inline juce::String withScaleSuffix (const juce::String& name, float scale)
{
    return name + "@" + juce::String (scale, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + "x";
}

/** Writes the image as "<name>.png" in the render folder and returns the file. */
inline juce::File writePng (const juce::Image& image, const juce::String& name)
{
    auto file = renderFolder().getChildFile (legalFileName (name) + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

/** Paints at the scale and writes "<name>@<scale>x.png"; returns the image for probing. */
inline juce::Image paintAndWrite (juce::Component& component, const juce::String& name, float scale)
{
    auto image = paint (component, scale);
    writePng (image, withScaleSuffix (name, scale));
    return image;
}

/** Paints the component in the Dark and the Light theme at each scale and hands every image
    to `use` with its suffix ("dark@1x", "light@2x", ...). `retheme` runs after each theme
    change (components that copy colours when re-themed need it); the theme is restored
    afterwards. */
template <typename Use>
void forEachThemedPaint (juce::Component& component, const std::function<void()>& retheme,
                         std::initializer_list<float> scales, Use&& use)
{
    ScopedThemeState restoreTheme;
    for (auto [themeId, themeName] :
         {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
    {
        Theme::applyTheme (themeId);
        if (retheme)
            retheme();
        for (auto scale : scales)
            use (withScaleSuffix (themeName, scale), paint (component, scale));
    }
}

/** The usual set: the component in the Dark and the Light theme at scales 1 and 2, written
    as "<name>-dark@1x.png" and so on. */
inline void writeThemedSet (juce::Component& component, const juce::String& name,
                            const std::function<void()>& retheme,
                            std::initializer_list<float> scales = {1.0f, 2.0f})
{
    forEachThemedPaint (component, retheme, scales,
                        [&] (const juce::String& suffix, const juce::Image& image)
                        { writePng (image, name + "-" + suffix); });
}

inline void writeThemedSet (juce::Component& component, const juce::String& name)
{
    writeThemedSet (component, name, {});
}
} // namespace ComponentRender
