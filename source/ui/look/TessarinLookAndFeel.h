#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's stock controls (buttons, toggles, combo boxes, popup menus, sliders,
    labels, text editors, list boxes, alert windows, colour selectors, call-out boxes) in the
    current theme's colours and the embedded typeface. One instance serves the whole process
    (`TessarinLnfHolder`). Message thread.
*/
class TessarinLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TessarinLookAndFeel() = default;

    /** Copies the current theme colours into the fields below and the stock colour ids.
        Repaints nothing: callers repaint their component tree afterwards. */
    void applyThemeColours();

    /** The embedded JetBrains Mono weight for every font; the framework's lookup of the
        installed monospaced family when nothing is embedded. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                           bool down) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float width,
                      float height, bool ticked, bool enabled, bool highlighted, bool down) override;

    /** The call-out box (the trace colour selector's frame) filled with the surface colour and
        outlined in the outline colour, over the framework's drop shadow. */
    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;

    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
    int getSliderThumbRadius (juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    // Theme colours as of the last `applyThemeColours`; transparent black before it.
    juce::Colour background, grid, outline, accent, text, textDim, surface;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessarinLookAndFeel)
};
