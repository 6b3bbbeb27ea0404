#pragma once

#include "analysis/SpectrumLimits.h"
#include "ui/common/DisplayBindings.h"
#include "ui/common/HintManager.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/VerticalDivider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The FFT-size items "256" .. "65536": 1 shifted left by 8 to 16. */
juce::StringArray makeFftSizeItems();

/** The overlap items "2x" .. "64x". */
juce::StringArray makeOverlapItems();

/** Overlap pill index of a factor: 2 → 0, 8 → 2, 16 → 3, 32 → 4, 64 → 5; anything else,
    4 included, → 1. */
int overlapFactorToIndex (int factor);

/** Decay pill index of a curve decay coefficient: the first choice within 0.001, else "Med". */
int decayToIndex (float decay);

/** Slope pill index of a tilt in dB per octave: the first choice within 0.01, else "0". */
int slopeToIndex (float slopeDbPerOctave);

/** The thin line at the bottom of the window: on the left the hint the editor's
    `HintManager` has on top (key label bright and bold, then the text dimmed); on the right
    five drop-down pills of the spectrum analysis with their labels, shown only while the
    spectrum view is active. The pills show the spectrum's analysis choices of the editor's
    `DisplayState` and follow it whoever changes it; a choice in a pill's menu is the user's and
    goes to the model, which stores it. Hovering a pill pushes its own hint.
    Message thread.
*/
class HintBar : public juce::Component
{
public:
    /** Overlap factors by pill index: the ones the display model's overlap accepts from a tree. */
    static constexpr auto overlapChoices = DisplayValues::overlapChoices;
    /** Curve decay coefficients by pill index ("Off", "Fast", "Med", "Slow", "XSlow"). */
    static constexpr std::array<float, 5> decayChoices {0.0f, 0.85f, SpectrumLimits::defaultDecay, 0.99f,
                                                        0.997f};
    /** Spectrum tilt in dB per octave by pill index. */
    static constexpr std::array<float, 5> slopeChoices {0.0f, 1.5f, 3.0f, 4.5f, 6.0f};
    /** The pills show and change `state`, which must outlive the bar. */
    explicit HintBar (DisplayState& state);

    /** The registry the pills' hover hints go to; registers the bar as the mouse listener of
        the five pills (again is harmless). */
    void setHintManager (HintManager* manager);

    /** Shows the content; repaints only when it differs from what is shown. */
    void setHint (const HintManager::HintContent& content);

    /** Shows or hides the five pills and their dividers (the spectrum view is active or not). */
    void setControlsVisible (bool shouldBeVisible);

    const juce::String& getKeys() const noexcept { return keys; }
    const juce::String& getText() const noexcept { return text; }

    /** Where the hint line is drawn: from x 12 to 12 pixels short of its right end, which is
        8 pixels before the leftmost visible label (smoothing, slope or decay) or, with the
        pills hidden, the bar's right edge. */
    juce::Rectangle<int> getHintLineBounds() const;

    /** Where the label of pill i (0 FFT size .. 4 smoothing) is drawn. */
    juce::Rectangle<int> getLabelArea (int pillIndex) const { return labelAreas[(size_t) pillIndex]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    // Only the bar touches its pills; the tests' probe is the one exception.
    friend struct HintBarPills;

    std::array<DropdownPill*, 5> pills() noexcept;
    std::array<const DropdownPill*, 5> pills() const noexcept;

    DisplayState& state;
    DropdownPill fftSizePill;
    DropdownPill overlapPill;
    DropdownPill decayPill;
    DropdownPill slopePill;
    DropdownPill smoothingPill;

    juce::String keys;
    juce::String text;
    HintManager* hintManager = nullptr;
    HintManager::Handle hoverHint;
    std::array<juce::Rectangle<int>, 5> labelAreas;
    std::array<VerticalDivider, 4> dividers;
    // Destroyed first: nothing reaches the pills once they go.
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HintBar)
};
