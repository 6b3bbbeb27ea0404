#include "ComponentRender.h"
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "MessageLoop.h"
#include "ScopedThemeState.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

// The whole window as users see it, at 1600 x 900, in each view with a meter column or the
// reference strip, in the Dark, Light and SynthWave themes (the last with its picture),
// at display scales 1 and 2. The PNGs land in <build>/test-renders/ to be looked at.

namespace
{
constexpr int editorSamplesPerTick = 768; // 16 ms at 48 kHz, one display tick

/** A mix-like stereo signal: a bass line, a few tones and a pinkish noise bed, the right
    channel a little different from the left so that the side signal is not empty. */
class MixSignal
{
public:
    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++n)
        {
            const auto t = (double) n / 48000.0;
            white = random.nextFloat() * 2.0f - 1.0f;
            pink = 0.985f * pink + 0.15f * white;
            const auto tones = 0.30 * std::sin (juce::MathConstants<double>::twoPi * 55.0 * t) +
                               0.12 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t) +
                               0.06 * std::sin (juce::MathConstants<double>::twoPi * 1760.0 * t);
            const auto left = (float) tones + 0.25f * pink + 0.01f * white;
            const auto right = (float) (tones * 0.9) + 0.22f * pink - 0.01f * white;
            buffer.setSample (0, i, left);
            buffer.setSample (1, i, right);
        }
    }

private:
    juce::Random random {7};
    juce::int64 n = 0;
    float white = 0.0f, pink = 0.0f;
};

class EditorRender : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        auto& skin = SkinBackground::instance();
        savedMode = skin.getMode();
        savedOpacity = skin.getOpacity();
        savedAnimate = skin.getAnimate();
        storeSettings ({{"editorWidth", 1600}, {"editorHeight", 900}, {"skinBgAnimate", false}});
    }

    void TearDown() override
    {
        EditorTest::TearDown();
        auto& skin = SkinBackground::instance();
        skin.setBackground (savedMode, {}, savedOpacity);
        skin.setAnimate (savedAnimate);
    }

    /** Plays `ticks` display ticks of the mix through the processor, ticking every view. */
    void play (int ticks)
    {
        juce::AudioBuffer<float> buffer (2, editorSamplesPerTick);
        juce::MidiBuffer midi;
        for (int t = 0; t < ticks; ++t)
        {
            signal.fill (buffer);
            processor->processBlock (buffer, midi);
            for (juce::Timer* view : std::initializer_list<juce::Timer*> {
                     &editor->getSpectrum(), &editor->getScope(), &editor->getWaterfall(),
                     &editor->getStereoPanel(), &editor->getLufsPanel()})
                view->timerCallback();
        }
    }

    /** Switches the view the way the footer's view pill does. */
    void showView (int mode)
    {
        editor->getFooter().setViewMode (mode);
        editor->setViewMode (mode);
    }

    MixSignal signal;

private:
    int savedMode = 0;
    float savedOpacity = 0.35f;
    bool savedAnimate = true;
};
} // namespace

TEST_F (EditorRender, WholeWindowInEachViewAndTheme)
{
    ScopedThemeState restoreTheme;
    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), 1600);
    ASSERT_EQ (e.getHeight(), 900);

    struct ThemeCase
    {
        int id;
        const char* name;
    };
    for (const auto& theme : {ThemeCase {Theme::dark, "dark"}, ThemeCase {Theme::light, "light"},
                              ThemeCase {Theme::synthWave, "synthwave"}})
    {
        Theme::applyTheme (theme.id);
        SkinBackground::instance().setBackground (SkinBackground::themeDefault, {}, 0.35f);
        e.applyThemeColours();

        // Spectrum with the loudness column.
        showView (spectrumView);
        controlsOf (e.getFooter()).lufsButton.triggerClick();
        pumpMessagesUntil ([&] { return e.getDisplayState().isLufsPanelShown(); }, 1000);
        pumpMessagesFor (150); // the pill's pressed look from the click fades
        play (160);
        const auto spectrumImage =
            ComponentRender::paintAndWrite (e, juce::String ("editor-spectrum-") + theme.name, 1.0f);
        ComponentRender::paintAndWrite (e, juce::String ("editor-spectrum-") + theme.name, 2.0f);

        // Oscilloscope with the stereo column.
        showView (oscilloscopeView);
        controlsOf (e.getFooter()).stereoButton.triggerClick();
        pumpMessagesUntil ([&] { return e.getDisplayState().isStereoPanelShown(); }, 1000);
        pumpMessagesFor (150);
        play (120);
        ComponentRender::paintAndWrite (e, juce::String ("editor-oscilloscope-") + theme.name, 1.0f);
        ComponentRender::paintAndWrite (e, juce::String ("editor-oscilloscope-") + theme.name, 2.0f);

        // Waterfall with the reference strip and no meter column.
        showView (waterfallView);
        controlsOf (e.getFooter()).stereoButton.triggerClick();
        pumpMessagesUntil ([&] { return !e.getDisplayState().isStereoPanelShown(); }, 1000);
        pumpMessagesFor (150);
        e.getFooter().toggleReferencePanel();
        play (240);
        ComponentRender::paintAndWrite (e, juce::String ("editor-waterfall-") + theme.name, 1.0f);
        ComponentRender::paintAndWrite (e, juce::String ("editor-waterfall-") + theme.name, 2.0f);
        e.getFooter().toggleReferencePanel();
        ASSERT_FALSE (e.getDisplayState().get (DisplayValues::referencePanelShown));

        ASSERT_EQ (spectrumImage.getWidth(), 1600);
        EXPECT_EQ (e.getHintBar().getBounds(), juce::Rectangle<int> (0, 876, 1600, 24));
    }
}

TEST_F (EditorRender, CompactModeAndTheInterfaceScale)
{
    storeSettings ({{"uiScale", 1.25}, {"editorWidth", 1280}, {"editorHeight", 720}});
    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), 1600);
    ASSERT_EQ (e.getHeight(), 900);
    play (160);
    ComponentRender::paintAndWrite (e, "editor-ui-scale-1.25", 1.0f);

    e.getSpectrum().onFullscreenToggled (true);
    ComponentRender::paintAndWrite (e, "editor-compact", 1.0f);
}
