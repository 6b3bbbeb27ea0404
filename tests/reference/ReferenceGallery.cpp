/*
 * Renders the reference waveform strip in five states into the gallery. The states are a loop with
 * a playhead, a tall loaded view, and three message-only strips named empty, error and narrow.
 * Each view is built as a Strip, sized, configured and then handed to gallery.themedSet under its
 * name.
 */
#include "Gallery.h"
#include "ReferenceWaveformStrip.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"

// The reference waveform loaded with a loop and a playhead, tall, and with its messages.

namespace ReferenceGallery
{
using namespace ReferenceWaveformStrip;

GALLERY_RENDER (reference, ReferenceWaveform)
{
    auto look = getSharedLnfHolder();
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);

    // One generated min/max data set feeds both loaded strips.
    std::vector<float> minima, maxima;
    fillMusicLike (minima, maxima);
    Strip loaded (212.0, 640, minima, maxima);
    loaded.waveform.setSize (640, 28);
    loaded.waveform.setLoopRange (64.0, 84.0);
    loaded.waveform.setPlayheadSeconds (71.5);
    gallery.themedSet (loaded.waveform, "loop");

    Strip tall (212.0, 640, minima, maxima);
    tall.waveform.setSize (640, 120);
    tall.waveform.setLoopRange (150.0, 210.0);
    gallery.themedSet (tall.waveform, "tall");

    for (auto [name, text] :
         {std::pair<const char*, const char*> {"empty", "Drop an audio file here or click to browse"},
          {"error", "Unsupported or unreadable file"},
          {"narrow", "Drop an audio file here or click to browse"}})
    {
        // These strips get no min/max data and a first argument of 0.0. Only "narrow" is 150 px
        // wide; the others keep 640.
        Strip empty (0.0, juce::String (name) == "narrow" ? 150 : 640);
        // Keeps the width the constructor gave and sets only the row height.
        empty.waveform.setSize (empty.waveform.getWidth(), 28);
        empty.waveform.setMessage (text);
        gallery.themedSet (empty.waveform, name);
    }
}

} // namespace ReferenceGallery
