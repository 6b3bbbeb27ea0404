#pragma once

#include "ui/meters/GoniometerMode.h"
#include "ui/preferences/PreferenceTab.h"

#include <functional>

/** The "Meters" page: the loudness panel's scale, target, starting unit and reset on
    playback, and the goniometer's drawing. Every control stores its key at once and tells the
    editor through the panel's callback. "Cancel" stores and reports again what the page found
    when it was built; "Reset" the defaults. Message thread. */
class MetersTab : public PreferenceTab
{
public:
    /** The panel's callbacks; each may be null. */
    MetersTab (std::function<void (float, float)>* onLufsRangeChanged,
               std::function<void (float)>* onLufsTargetChanged,
               std::function<void (bool)>* onLufsResetOnPlayChanged,
               std::function<void (GoniometerMode)>* onGoniometerModeChanged,
               std::function<void (int)>* onLufsUnitChanged);
    ~MetersTab() override;

    void applyThemeColours() override;
    void revertChanges() override;
    void resetToDefaults() override;
    void resized() override;

    /** The scale keeps its maximum at least this far above its minimum. */
    static constexpr float minimumScaleSpan = 6.0f;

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

private:
    /** The page's values, as found when it was built or as "Reset" sets them. */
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
    void storeValues (const Values& values, bool onlyChanged);
    Values shownValues() const;

    void saveScale();
    void saveTarget();
    void saveStartupUnit();
    void saveResetOnPlay();
    void saveGoniometerMode();

    std::function<void (float, float)>* onLufsRangeChanged;
    std::function<void (float)>* onLufsTargetChanged;
    std::function<void (bool)>* onLufsResetOnPlayChanged;
    std::function<void (GoniometerMode)>* onGoniometerModeChanged;
    std::function<void (int)>* onLufsUnitChanged;
    Values initial;

    // A slider drag stores its key once, at the release.
    bool draggingScale = false, draggingTarget = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetersTab)
};
