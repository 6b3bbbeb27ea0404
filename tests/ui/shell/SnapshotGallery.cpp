/*
 * Builds a gallery from real snapshot files. For each theme and each of the three views, it feeds
 * the processor a synthetic stereo mix, lets the views update, runs the editor's snapshot action,
 * and loads the PNG that the editor passed to the desktop services to reveal.
 * RecordingDesktopServices stands in for the desktop, so the path comes from its revealedFiles
 * list. The loop clears that list after each shot. Each shot adds the whole picture and two
 * 1000-pixel crops of its bottom 80-pixel band, then deletes the file.
 */
#include "Gallery.h"
#include "RecordingDesktopServices.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/Theme.h"
#include "ui/shell/SnapshotFile.h"
#include "ui/shell/SnapshotInfo.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"
#include "ui/shell/ViewMode.h"

// The PNG files that the snapshot key writes, read back from the disk: each view of a 1600 x 900
// window after a few seconds of a mix, in the Dark and the Light theme.

namespace
{
/** Tones over a pinkish noise bed, the right channel a little different from the left. */
void playMix (TessarinAudioProcessor& processor, TessarinAudioProcessorEditor& editor, int ticks)
{
    juce::AudioBuffer<float> buffer (2, 768);
    juce::MidiBuffer midi;
    juce::Random random (11);
    float pink = 0.0f;
    // static, so the sample count, and with it the phase of the tones, carries on across calls;
    // each view's run continues the same signal instead of restarting it.
    static juce::int64 n = 0;

    for (int tick = 0; tick < ticks; ++tick)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++n)
        {
            const auto t = (double) n / 48000.0;
            // One-pole low-pass of white noise: each sample keeps 0.985 of the last and adds a
            // little fresh noise.
            pink = 0.985f * pink + 0.15f * (random.nextFloat() * 2.0f - 1.0f);
            const auto tones = (float) (0.3 * std::sin (juce::MathConstants<double>::twoPi * 55.0 * t) +
                                        0.1 * std::sin (juce::MathConstants<double>::twoPi * 880.0 * t));
            buffer.setSample (0, i, tones + 0.25f * pink);
            buffer.setSample (1, i, 0.9f * tones + 0.2f * pink);
        }
        // Calling each view's timerCallback directly after every block makes the views take in the
        // new data without a running timer.
        processor.processBlock (buffer, midi);
        for (juce::Timer* view : std::initializer_list<juce::Timer*> {
                 &editor.getSpectrum(), &editor.getScope(), &editor.getWaterfall(), &editor.getLufsPanel()})
            view->timerCallback();
    }
}
} // namespace

GALLERY_RENDER (shell, SnapshotFiles)
{
    TessarinAudioProcessor processor;
    // The block size matches playMix's 768-sample buffer; 180 blocks at 48000 Hz are 138240
    // samples, about 2.9 seconds.
    processor.setRateAndBufferSizeDetails (48000.0, 768);
    processor.prepareToPlay (48000.0, 768);

    RecordingDesktopServices desktop;
    TessarinAudioProcessorEditor editor (processor);
    editor.setDesktopServices (desktop);
    editor.setSize (1600, 900);

    for (auto [themeId, themeName] :
         {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
    {
        Theme::applyTheme (themeId);
        editor.applyThemeColours();

        for (auto [mode, viewName] : {std::pair<int, const char*> {spectrumView, "spectrum"},
                                      {oscilloscopeView, "oscilloscope"},
                                      {waterfallView, "waterfall"}})
        {
            // The footer and the editor both get the mode, so the footer shows the view that the
            // content shows.
            editor.getFooter().setViewMode (mode);
            editor.setViewMode (mode);
            playMix (processor, editor, 180);

            editor.takeSnapshot();
            // No revealed file means no snapshot was written; that view is skipped rather than
            // failing the render.
            if (desktop.revealedFiles.empty())
                continue;

            const auto file = desktop.revealedFiles.back();
            const auto picture = juce::ImageFileFormat::loadFrom (file);
            const auto name = juce::String (viewName) + "-" + themeName;
            gallery.add (name, picture);
            // The band's two ends at full size.
            const auto bandTop = picture.getHeight() - 80;
            // The crops assume a picture at least 1000 pixels wide; at 1600 the two ends overlap
            // in the middle.
            gallery.add (name + "-band-left", picture.getClippedImage ({0, bandTop, 1000, 80}));
            gallery.add (name + "-band-right",
                         picture.getClippedImage ({picture.getWidth() - 1000, bandTop, 1000, 80}));
            file.deleteFile();
            desktop.revealedFiles.clear();
        }
    }
}
