/*
 * Checks the spectrum page of PreferencePanel against the fixture's spectrum view and its
 * transient-length parameter. The page shows current values when opened, and each control changes
 * the view at once without storing anything. Cancel restores the values from opening, Reset
 * applies built-in defaults with one host gesture, and the page copes with a layout that lacks the
 * parameter. Only Save and Reset write the range to the settings file. Controls are driven with
 * sendNotificationSync so their handlers run before each check.
 */
#include "PreferenceTestSupport.h"
#include "ui/preferences/SpectrumSettings.h"

namespace SpectrumTabTests
{
using namespace PreferenceTestSupport;
using SpectrumTabTest = PanelTest;

TEST_F (SpectrumTabTest, ShowsTheViewAndTheParameterAsTheyAre)
{
    // Set before the panel opens, because the page reads the view when opened.
    spectrum.setLevelRange (-70.0f, -6.0f);
    spectrum.setFrequencyRange (25.0f, 18000.0f);
    spectrum.setLinearFrequencyScale (true);
    spectrum.setCurveSimplify (true);
    // The parameter is set through its normalised 0..1 form, as a host would.
    transientLength().setValueNotifyingHost (transientLength().convertTo0to1 (4.5f));

    auto& t = openPanel().getSpectrumTab();
    EXPECT_EQ (t.minDbSlider.getValue(), -70.0);
    EXPECT_EQ (t.maxDbSlider.getValue(), -6.0);
    EXPECT_EQ (t.minHzSlider.getValue(), 25.0);
    EXPECT_TRUE (t.followNyquistToggle.getToggleState());
    EXPECT_FALSE (t.maxHzSlider.isEnabled());
    EXPECT_EQ (t.maxHzSlider.getValue(), 24000.0); // half of 48 kHz, shown while following
    // Id 2 is the linear frequency scale set above.
    EXPECT_EQ (t.frequencyScaleBox.getSelectedId(), 2);
    EXPECT_FALSE (t.interpolationToggle.getToggleState());
    EXPECT_TRUE (t.simplifyToggle.getToggleState());
    EXPECT_NEAR (t.transientLengthSlider.getValue(), 4.5, 0.01);
    EXPECT_EQ (t.minDbLabel.getText(), "Min dB");
    EXPECT_EQ (t.transientLengthLabel.getText(), "Trans Len");
}

TEST_F (SpectrumTabTest, EveryControlActsOnTheViewAtOnceAndStoresNothing)
{
    auto& t = openPanel().getSpectrumTab();
    spectrum.setFrequencyRange (20.0f, 20000.0f);
    // Snapshot of every stored setting, compared at the end to prove no control writes to the
    // file.
    const auto settingsBefore = storedSettings();

    t.minDbSlider.setValue (-12.0, juce::sendNotificationSync);
    // -24 is below the minimum just set, so the view raises it to -11.
    t.maxDbSlider.setValue (-24.0, juce::sendNotificationSync);
    EXPECT_EQ (spectrum.getMinDb(), -12.0f);
    EXPECT_EQ (spectrum.getMaxDb(), -11.0f); // the view keeps the top 1 dB above the bottom

    // While following half the rate, "Min Hz" sends the stored request, not 24000.
    t.minHzSlider.setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (spectrum.getMinFrequency(), 40.0f);
    EXPECT_EQ (spectrum.getMaxFrequency(), 20000.0f);

    // Switching the follow off shows the stored request without sending it.
    t.followNyquistToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (spectrum.getFollowNyquist());
    EXPECT_TRUE (t.maxHzSlider.isEnabled());
    EXPECT_EQ (t.maxHzSlider.getValue(), 20000.0);
    // The view's follow state is logged as text, here after the switch.
    EXPECT_EQ (log.last["followNyquist"], "false");

    t.maxHzSlider.setValue (12000.0, juce::sendNotificationSync);
    // With follow off, the slider's value is the effective top frequency.
    EXPECT_EQ (spectrum.getEffectiveMaxFrequency(), 12000.0f);

    t.frequencyScaleBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (spectrum.getLinearFrequencyScale());
    t.interpolationToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (spectrum.getInterpolation());
    t.simplifyToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (spectrum.getCurveSimplify());

    t.transientLengthSlider.setValue (7.0, juce::sendNotificationSync);
    // The parameter keeps a normalised value, so it is converted back to milliseconds to compare.
    EXPECT_NEAR (transientLength().convertFrom0to1 (transientLength().getValue()), 7.0f, 0.01f);

    EXPECT_EQ (storedSettings(), settingsBefore);
}

TEST_F (SpectrumTabTest, CancelPutsBackTheValuesOfTheMomentThePanelOpened)
{
    spectrum.setLevelRange (-80.0f, 0.0f);
    auto& p = openPanel();
    auto& t = p.getSpectrumTab();
    const auto viewBefore = spectrumValues (spectrum);
    // Normalised value of the parameter at the moment the panel opened.
    const auto parameterBefore = transientLength().getValue();

    t.minDbSlider.setValue (-40.0, juce::sendNotificationSync);
    t.followNyquistToggle.setToggleState (false, juce::sendNotificationSync);
    t.maxHzSlider.setValue (9000.0, juce::sendNotificationSync);
    t.frequencyScaleBox.setSelectedId (2, juce::sendNotificationSync);
    t.interpolationToggle.setToggleState (true, juce::sendNotificationSync);
    t.transientLengthSlider.setValue (9.0, juce::sendNotificationSync);
    p.resetAll(); // Cancel returns to the opening values even after a Reset
    p.cancel();

    // The whole view, including the follow state and scale, is back to its values from opening.
    EXPECT_EQ (spectrumValues (spectrum), viewBefore);
    EXPECT_EQ (transientLength().getValue(), parameterBefore);
    EXPECT_EQ (t.minDbSlider.getValue(), -80.0);
    EXPECT_TRUE (t.followNyquistToggle.getToggleState());
    EXPECT_FALSE (t.maxHzSlider.isEnabled());
    // Cancel sends the restored follow state back to the view.
    EXPECT_EQ (log.last["followNyquist"], "true");
}

TEST_F (SpectrumTabTest, ResetAppliesTheBuiltInDefaultsAndTellsTheHost)
{
    // Counts value changes and gesture starts, to check that reset reaches the host as one
    // gesture.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
        int changes = 0, gestures = 0;
    } counter;

    spectrum.setLevelRange (-50.0f, -20.0f);
    spectrum.setFollowNyquist (false);
    spectrum.setLinearFrequencyScale (true);
    spectrum.setInterpolation (true);
    auto& p = openPanel();
    // Attached after opening, so only reset's notifications are counted.
    transientLength().addListener (&counter);

    p.getSpectrumTab().resetToDefaults();
    transientLength().removeListener (&counter);

    // The built-in defaults: -90..3 dB, 20..20000 Hz, following half the rate, a logarithmic
    // scale, no interpolation and no simplifying.
    EXPECT_EQ (spectrum.getMinDb(), -90.0f);
    EXPECT_EQ (spectrum.getMaxDb(), 3.0f);
    EXPECT_EQ (spectrum.getMinFrequency(), 20.0f);
    EXPECT_EQ (spectrum.getMaxFrequency(), 20000.0f);
    EXPECT_TRUE (spectrum.getFollowNyquist());
    EXPECT_FALSE (spectrum.getLinearFrequencyScale());
    EXPECT_FALSE (spectrum.getInterpolation());
    EXPECT_FALSE (spectrum.getCurveSimplify());
    // 2 ms, not the parameter's own default of 1 ms, as one gesture.
    EXPECT_NEAR (transientLength().convertFrom0to1 (transientLength().getValue()), 2.0f, 1.0e-4f);
    EXPECT_EQ (p.getSpectrumTab().transientLengthSlider.getValue(), 2.0);
    // Exactly one gesture start, with at least one value change inside it.
    EXPECT_EQ (counter.gestures, 1);
    EXPECT_GE (counter.changes, 1);
    EXPECT_EQ (log.last["followNyquist"], "true");
}

TEST_F (SpectrumTabTest, WorksWithoutATransientLengthParameter)
{
    // A layout holding only a gain parameter, so there is no transient-length parameter to attach
    // to.
    juce::AudioProcessorValueTreeState::ParameterLayout gainOnly;
    gainOnly.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID {"gain", 1}, "gain", juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f));
    ParameterHost bare (std::move (gainOnly));
    // The page is still built; its transient slider then acts only on itself.
    PreferencePanel p (spectrum, bare.parameters, &spectrum, &scope, {});
    auto& t = p.getSpectrumTab();

    t.transientLengthSlider.setValue (5.0, juce::sendNotificationSync);
    p.resetAll();
    // Reset still sets the slider to 2, and the later cancel must run without the parameter.
    EXPECT_EQ (t.transientLengthSlider.getValue(), 2.0);
    p.cancel();
}

TEST_F (SpectrumTabTest, SaveAndResetMakeTheRangePersistent)
{
    auto& p = openPanel();
    auto& t = p.getSpectrumTab();
    t.minDbSlider.setValue (-60.0, juce::sendNotificationSync);
    t.followNyquistToggle.setToggleState (false, juce::sendNotificationSync);
    // Changing a control stores nothing yet.
    EXPECT_EQ (stored ("minDb"), "<absent>");

    p.save();
    // Save writes the range and the follow switch, with the follow state stored as "0".
    EXPECT_EQ (stored ("minDb"), "-60.0");
    EXPECT_EQ (stored ("followNyquist"), "0");

    auto& second = openPanel();
    // A second panel's Reset writes the defaults to the file directly, with no Save.
    second.resetAll();
    EXPECT_EQ (stored ("minDb"), "-90.0");
    EXPECT_EQ (stored ("followNyquist"), "1");
}

} // namespace SpectrumTabTests
