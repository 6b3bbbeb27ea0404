#pragma once

#include "ComponentRender.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <vector>

/** The render gallery: pictures that exist to be looked at, kept out of the test suite.

    A render is registered by one macro in any file named "*Gallery.cpp" under tests/ (those
    files are compiled into the TessarinGallery program, never into the tests):

        GALLERY_RENDER (meters, LufsMeterPanelUnits)
        {
            LufsMeterPanel panel (source);
            panel.setSize (180, 484);
            gallery.themedSet (panel, "editor-size");
        }

    The body receives `gallery` (a `Gallery::Shots`) and hands it images or components. The
    program (scripts/render-gallery.sh) runs every render, writes each picture as
    "<area>/<name>-<variant>.png" and one contact sheet per area ("<area>.png": every picture
    of the area, scaled down to fit, under its file name). Renders run on the message
    thread, one after the other, each in a HOME of its own; the theme is put back after each.
*/
namespace Gallery
{
/** What a render hands its pictures to. Message thread. */
class Shots
{
public:
    virtual ~Shots() = default;

    /** Adds a finished picture; `variant` (may be empty) names it within the render. */
    virtual void add (const juce::String& variant, const juce::Image& image) = 0;

    /** Paints the component (with its children) over the theme background at the display
        scale and adds it as "<variant>@<scale>x". */
    void paint (juce::Component& component, const juce::String& variant, float scale = 1.0f)
    {
        add (ComponentRender::withScaleSuffix (variant, scale), ComponentRender::paint (component, scale));
    }

    /** The component in the Dark and the Light theme at each scale, as "<variant>-dark@1x" and
        so on; `retheme` runs after each theme change (for components that copy colours). */
    void themedSet (juce::Component& component, const juce::String& variant,
                    const std::function<void()>& retheme = {},
                    std::initializer_list<float> scales = {1.0f, 2.0f})
    {
        ComponentRender::forEachThemedPaint (component, retheme, scales,
                                             [&] (const juce::String& suffix, const juce::Image& image)
                                             { add (joinName (variant, suffix), image); });
    }

    /** "a-b", or whichever of the two is not empty. */
    static juce::String joinName (const juce::String& a, const juce::String& b)
    {
        return a.isEmpty() ? b : (b.isEmpty() ? a : a + "-" + b);
    }
};

using RenderFunction = void (*) (Shots&);

/** One registered render. */
struct Render
{
    const char* area;
    const char* name;
    RenderFunction function;
};

/** Every render registered so far, in registration order. */
std::vector<Render>& registry();

/** Registers a render at static initialisation (what GALLERY_RENDER expands to). */
struct Registration
{
    Registration (const char* area, const char* name, RenderFunction function)
    {
        registry().push_back ({area, name, function});
    }
};
} // namespace Gallery

/** Registers a gallery render; `area` and `name` are identifiers (the file names use them).
    The body that follows sees `Gallery::Shots& gallery`. */
#define GALLERY_RENDER(area, name)                                                                           \
    static void galleryRender_##area##_##name (Gallery::Shots&);                                             \
    static const Gallery::Registration galleryRegistration_##area##_##name (#area, #name,                    \
                                                                            &galleryRender_##area##_##name); \
    static void galleryRender_##area##_##name ([[maybe_unused]] Gallery::Shots& gallery)
