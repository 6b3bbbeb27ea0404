#pragma once

#include <juce_core/juce_core.h>

/** The icons of the header and footer bars: black SVG texts that the widgets recolour when
    they draw them. Each is drawn in its own view box; the comment gives the box. Made once
    per process. Any thread (read-only after first use). */
namespace BarIcons
{
/** Four rising strokes of a small spectrum (12 x 12). */
const juce::String& spectrum();
/** One period of a sine-like wave (12 x 12). */
const juce::String& oscilloscope();
/** Three horizontal strokes (12 x 12); the waterfall view and its FFT-size pill. */
const juce::String& waterfall();

/** A dot with an outward arc on each side (12 x 12). */
const juce::String& midSide();
/** Two overlapping rings (14 x 12). */
const juce::String& leftRight();
/** A low zig-zag with one tall spike (12 x 12). */
const juce::String& tonalTransient();
/** One large dot (12 x 12). */
const juce::String& monoSum();

/** A speaker with two sound waves (12 x 12): an output that plays. */
const juce::String& speaker();
/** A speaker crossed out (12 x 12): an output that is off. */
const juce::String& speakerMuted();

/** Two curves merging into an arrow (12 x 12): the sidechain as reference, or none. */
const juce::String& mergingArrows();
/** A page with a folded corner and a wave (12 x 12): a reference file. */
const juce::String& document();

/** Four strokes through the centre (12 x 12). */
const juce::String& star();
/** A padlock (10 x 12). */
const juce::String& padlock();
/** A filled circle (10 x 10). */
const juce::String& dot();

/** A camera with a round lens hole (14 x 12). */
const juce::String& camera();
/** A six-toothed gear with a hole (16 x 16). */
const juce::String& gear();
/** A question mark (10 x 13). */
const juce::String& questionMark();
} // namespace BarIcons
