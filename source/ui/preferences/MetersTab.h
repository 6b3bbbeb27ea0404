#pragma once

#include "ui/meters/GoniometerMode.h"
#include "ui/preferences/PreferenceTab.h"

#include <functional>

/** The "Meters" page: the loudness panel's scale, target, starting unit and reset on
    playback, and the goniometer's drawing. Every control stores its key at once and tells the
    owner through its callback. "Reset" stores and reports the defaults; "Cancel" is the
    panel's. Message thread. */
class MetersTab : public PreferenceTab
{
public:
    /** Shows the stored values. */
    MetersTab();
    ~MetersTab() override;

    //==============================================================================
    // What the owner fills, each called after the page stored its key; each may be empty.

    /** "LUFS Min" / "LUFS Max": the scale's minimum and maximum in LUFS, on every step of a drag. */
    std::function<void (float, float)> onLufsRangeChanged;
    /** "LU Target" in LUFS, on every step of a drag. */
    std::function<void (float)> onLufsTargetChanged;
    /** "Reset On Play". */
    std::function<void (bool)> onLufsResetOnPlayChanged;
    /** "Display" of the goniometer. */
    std::function<void (GoniometerMode)> onGoniometerModeChanged;
    /** "Default Unit": -1 "Last used", else a `LoudnessUnit`. */
    std::function<void (int)> onLufsUnitChanged;

    void applyThemeColours() override;
    void revertChanges() override;

    /** Stores the value of a slider drag under way, which the meter already shows, and lets go
        of the drag. */
    void commitChanges() override;

    void resetToDefaults() override;
    void resized() override;

    /** The scale keeps its maximum at least this far above its minimum. */
    static constexpr float minimumScaleSpan = 6.0f;

private:
    juce::Label loudnessHeading;
    juce::Slider scaleMinSlider, scaleMaxSlider;
    juce::Label scaleMinLabel, scaleMaxLabel;
    juce::ComboBox unitBox;
    juce::Label unitLabel;
    juce::Slider targetSlider;
    juce::Label targetLabel;
    juce::Label goniometerHeading;
    juce::ComboBox goniometerBox;
    juce::Label goniometerLabel;
    juce::ToggleButton resetOnPlayToggle;
    juce::Label resetOnPlayLabel;

    /** The page's values, as shown or as "Reset" sets them. */
    struct Values
    {
        float scaleMin, scaleMax, target;
        bool resetOnPlay;
        int goniometerMode; ///< `GoniometerMode`
        int startupUnit;    ///< -1 "Last used", else a `LoudnessUnit`
    };

    void buildControls();
    void showValues (const Values& values);
    void installHandlers();
    void storeValues (const Values& values);
    Values shownValues() const;

    void saveScale();
    void saveTarget();
    void saveStartupUnit();
    void saveResetOnPlay();
    void saveGoniometerMode();
    void letGoOfSliders();

    // A slider drag stores its key once, at the release.
    bool draggingScale = false, draggingTarget = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetersTab)
};
