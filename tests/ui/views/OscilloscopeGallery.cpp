/*
 * Renders the oscilloscope through a ScopeRender Rig in several set-ups, each fed a generated
 * signal and then captured by the gallery. Each GALLERY_RENDER body builds its own Rig and sets
 * the view's options before feeding samples. themedSet hands the view to the gallery with
 * rig.retheme as the callback. mouseAt builds mouse events by hand, so that hovering and the wheel
 * zoom can be shown in the pictures.
 */
#include "Gallery.h"
#include "OscilloscopeViewTestAccess.h"
#include "ScopeRenderRig.h"
#include "ui/look/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The oscilloscope at 1600 x 900 in the Dark and the Light theme at scales 1 and 2: the
// pictures its render tests probe, to be looked at as a whole.
namespace OscilloscopeGallery
{
using namespace ScopeRender;

namespace
{
void themedSet (Gallery::Shots& gallery, Rig& rig, const juce::String& name)
{
    gallery.themedSet (*rig.view, name, [&] { rig.retheme(); });
}

juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p)
{
    // Builds an event at p on the main mouse source, with c as both the event and the originating
    // component, and a click count of 1.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0, 0, 0, 0, &c,
                             &c, juce::Time(), p, juce::Time(), 1, false);
}
} // namespace

GALLERY_RENDER (oscilloscope, SineInMidSideWithLevelCursor)
{
    Rig rig;
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (0); // 200 ms
    // 0.3 s of a 50 Hz sine, at 0.8 and 0.5 of the sine on the two main channels, with the third
    // value, the reference, silent.
    rig.feed (0.3,
              [] (int i)
              {
                  const auto x = (float) std::sin (twoPi * 50.0 * i / rate);
                  return std::array<float, 3> {0.8f * x, 0.5f * x, 0.0f};
              });
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*rig.view);
    // Moving the mouse 300 px right and 150 px down into the plot puts whatever hovering draws
    // into the pictures.
    rig.view->mouseMove (mouseAt (*rig.view, {plot.getX() + 300.0f, plot.getY() + 150.0f}));
    themedSet (gallery, rig, "sine");
}

GALLERY_RENDER (oscilloscope, DrumsInHostSyncWithReferenceAndLoop)
{
    Rig rig;
    // Fixed seeds give the same drums and the same reference signal on every run.
    juce::Random random (3), referenceRandom (5);
    rig.view->setTimeDivision (4); // one bar = 2 s at 120 bpm
    rig.view->setTimeOffset (0.5);
    rig.view->setGhostVisible (true);
    rig.view->setGhostActive (true);
    rig.feed (
        3.4,
        [&] (int i)
        {
            const auto d = drums (i, random);
            return std::array<float, 3> {d, 0.85f * d, 0.6f * drums (i + 3000, referenceRandom)};
        },
        [] (int position) {
            // The first field advances by 2 per second of samples, with playing on and the last
            // two fields zero; the loop feed below sets them to 1.0 and 8.5.
            return ScopeTransport::State {position / rate * 2.0, true, 0.0, 0.0};
        });
    themedSet (gallery, rig, "drums");

    // A host loop of one beat blanks the picture outside it.
    rig.feed (
        0.2,
        [&] (int i) {
            return std::array<float, 3> {drums (i, random), drums (i, random), 0.0f};
        },
        [] (int position) {
            return ScopeTransport::State {position / rate * 2.0, true, 1.0, 8.5};
        });
    themedSet (gallery, rig, "drums-loop");
}

GALLERY_RENDER (oscilloscope, StereoSplitZoomed)
{
    Rig rig;
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (1); // 500 ms
    rig.view->setChannelMode (1);
    rig.view->setSplitView (true);
    rig.view->setVerticalScale (1.0f);
    rig.feed (0.6,
              [] (int i)
              {
                  const auto left = (float) std::sin (twoPi * 110.0 * i / rate);
                  const auto right = 0.6f * (float) (2.0 / juce::MathConstants<double>::pi *
                                                     std::asin (std::sin (twoPi * 165.0 * i / rate)));
                  return std::array<float, 3> {0.9f * left, right, 0.0f};
              });
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    // A wheel deltaY of 0.5 at the plot's centre sets the zoom to 2, as the render test asserts.
    rig.view->mouseWheelMove (
        mouseAt (*rig.view, OscilloscopeViewTestAccess::plotBounds (*rig.view).getCentre()), wheel);
    themedSet (gallery, rig, "split");
}

GALLERY_RENDER (oscilloscope, SpectralColouringAndPlain)
{
    Rig rig;
    feedColouredPassages (rig);
    themedSet (gallery, rig, "coloured");
    // The same fed signal is painted again with spectral colouring switched off.
    rig.view->setSpectralColouring (false);
    themedSet (gallery, rig, "plain");
}

GALLERY_RENDER (oscilloscope, OverTheSynthWavePicture)
{
    Rig rig;
    // The theme is applied before retheme so that the view takes its colours from it.
    Theme::applyTheme (Theme::synthWave);
    rig.retheme();
    juce::Random random (3);
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (2);
    rig.feed (1.2,
              [&] (int i)
              {
                  const auto d = drums (i, random);
                  return std::array<float, 3> {d, 0.7f * d, 0.0f};
              });
    // The view is painted directly at scales 1 and 2 rather than through themedSet, so only this
    // theme is shown.
    for (auto scale : {1.0f, 2.0f})
        gallery.paint (*rig.view, "skin-synthwave", scale);
}

} // namespace OscilloscopeGallery
