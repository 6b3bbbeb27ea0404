/*
 * Draws the framework's stock controls in the current theme. `applyThemeColours` copies the
 * `Theme` globals into this object's colour fields and into the stock colour ids, so it must run
 * after `Theme::applyTheme` for a new theme to show. The drawing overrides then read those fields,
 * apart from the button fill and `Theme::textScale`, which are read from `Theme` at paint time.
 * Fonts go through `Typography`, and every text size is multiplied by `Theme::textScale`. Sliders
 * reuse the stock V4 positions, so only their look changes.
 */
#include "ui/look/TessarinLookAndFeel.h"

#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
// The half-pixel inset puts a 1-pixel edge on pixel centres. A 100 by 24 component gives (0.5,
// 0.5, 99, 23), and the `jmax` keeps a zero-sized component at 0 instead of -1.
juce::Rectangle<float> pillBounds (const juce::Component& c)
{
    return {0.5f, 0.5f, (float) juce::jmax (0, c.getWidth() - 1), (float) juce::jmax (0, c.getHeight() - 1)};
}

// Round caps and curved joins give every track and arc round ends.
const juce::PathStrokeType trackStroke (float width)
{
    return {width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded};
}
} // namespace

void TessarinLookAndFeel::applyThemeColours()
{
    background = juce::Colour (Theme::background);
    grid = juce::Colour (Theme::grid);
    outline = juce::Colour (Theme::outline);
    accent = juce::Colour (Theme::accent);
    text = juce::Colour (Theme::text);
    textDim = juce::Colour (Theme::textDim);
    surface = juce::Colour (Theme::surface);

    using namespace juce;
    // Each stock id is paired with a themed colour so that framework-drawn parts, such as popup
    // menus and text editors, follow the theme. Several entries use translucent or brightened
    // versions of the accent colour.
    const std::pair<int, Colour> colourIds[] {
        {ResizableWindow::backgroundColourId, background},
        {Slider::thumbColourId, accent},
        {Slider::trackColourId, outline},
        {Slider::backgroundColourId, grid},
        {Slider::textBoxTextColourId, text},
        {Slider::textBoxBackgroundColourId, surface},
        {Slider::textBoxOutlineColourId, Colours::transparentBlack},
        {Label::textColourId, text},
        {juce::ToggleButton::textColourId, text},
        {juce::ToggleButton::tickColourId, accent},
        {juce::ToggleButton::tickDisabledColourId, textDim},
        {ComboBox::backgroundColourId, surface},
        {ComboBox::textColourId, text},
        {ComboBox::outlineColourId, outline},
        {ComboBox::buttonColourId, accent.withAlpha ((uint8) 0x38)},
        {ComboBox::arrowColourId, accent.brighter (0.35f)},
        {PopupMenu::backgroundColourId, background.brighter (0.08f)},
        {PopupMenu::textColourId, text},
        {PopupMenu::highlightedBackgroundColourId, accent.withAlpha ((uint8) 0x4C)},
        {PopupMenu::highlightedTextColourId, text},
        {AlertWindow::backgroundColourId, background},
        {AlertWindow::textColourId, text},
        {AlertWindow::outlineColourId, surface},
        {TextEditor::backgroundColourId, surface},
        {TextEditor::textColourId, text},
        {TextEditor::highlightColourId, accent.withAlpha ((uint8) 0x66)},
        {TextEditor::outlineColourId, outline},
        {TextEditor::focusedOutlineColourId, accent},
        {ListBox::backgroundColourId, surface},
        {ListBox::textColourId, text},
        {ListBox::outlineColourId, outline},
        {TextButton::buttonColourId, accent},
        {TextButton::textColourOffId, text},
        {TextButton::textColourOnId, text},
        {ColourSelector::backgroundColourId, surface},
        {ColourSelector::labelTextColourId, text},
    };

    for (const auto& [id, colour] : colourIds)
        setColour (id, colour);
}

void TessarinLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g,
                                                    const juce::Path& path, juce::Image& cachedImage)
{
    // The shadow is rendered only when the caller hands in a null image; an image that is handed
    // back is reused as is.
    if (cachedImage.isNull())
    {
        cachedImage = {juce::Image::ARGB, box.getWidth(), box.getHeight(), true};
        juce::Graphics shadow (cachedImage);
        juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 8, {0, 2}).drawForPath (shadow, path);
    }

    // Opaque black resets the context's opacity, so the cached shadow is drawn at full strength
    // whatever colour was set before.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (surface);
    g.fillPath (path);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (1.5f));
}

juce::Typeface::Ptr TessarinLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The embedded face wins. Only when `Typography` has none does the font fall back to the
    // installed monospace family through the stock lookup.
    if (auto embedded = Typography::getEmbeddedTypefaceForFont (font))
        return embedded;

    juce::Font installed (font);
    installed.setTypefaceName (Typography::getMonospaceFamilyName());
    return juce::LookAndFeel_V4::getTypefaceForFont (installed);
}

// The colour argument and the pressed state are not used. The fill comes from `Theme::buttonFill`
// passed through `SkinBackground::dimAlpha`, and hovering brightens it by 0.1.
void TessarinLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    auto fill = SkinBackground::dimAlpha (juce::Colour (Theme::buttonFill));

    if (highlighted)
        fill = fill.brighter (0.1f);

    g.setColour (fill);
    g.fillRoundedRectangle (pillBounds (button), 4.0f);
}

void TessarinLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The size scales with the theme; a textScale of 1.2 gives 16.8.
    g.setFont (Typography::makeFont (14.0f * Theme::textScale).boldened());
    g.setColour (accent);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}

void TessarinLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                            bool down)
{
    // The font is 75% of the button height, capped at 15. For a height of 16 this gives 12, a 13.2
    // tick box and a box top at (16 - 13.2) / 2 = 1.4.
    const auto fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    // The colour is read from the button, so a per-button override of `textColourId` wins over the
    // look and feel's own.
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (Typography::makeFont (fontSize * Theme::textScale));

    // This has to follow `setColour`, because setting a colour again would restore full opacity.
    if (!button.isEnabled())
        g.setOpacity (0.5f);

    // The left trim clears the tick box, which starts at x = 4, plus a gap. The text may wrap over
    // up to 10 lines.
    g.drawFittedText (
        button.getButtonText(),
        button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2),
        juce::Justification::centredLeft, 10);
}

void TessarinLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y,
                                       float width, float height, bool ticked, bool, bool, bool)
{
    // The enabled, highlighted and pressed flags are ignored; only the ticked state changes the
    // drawing.
    const juce::Rectangle<float> box (x, y, width, height);

    g.setColour (grid);
    g.fillRoundedRectangle (box, 3.0f);

    if (ticked)
    {
        // The tick shape is stretched, not kept in proportion, to fill the box less 4 pixels on
        // each side.
        const auto tick = getTickShape (0.75f);
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        g.fillPath (tick, tick.getTransformToScaleToFit (box.reduced (4.0f), false));
    }
}

juce::Font TessarinLookAndFeel::getPopupMenuFont()
{
    // The size is 17 scaled by textScale; a scale of 1.2 gives 20.4.
    const auto font = Typography::fontOf ({}, 17.0f);
    return font.withHeight (font.getHeight() * Theme::textScale);
}

juce::Font TessarinLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The size is 85% of the box height, capped at 16 scaled. A 20-pixel box at scale 1 gives
    // min(17, 16) = 16.
    return Typography::fontOf ({}, juce::jmin ((float) box.getHeight() * 0.85f, 16.0f * Theme::textScale));
}

void TessarinLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    using juce::Point;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;
    const auto horizontal = slider.isHorizontal();

    // A bar fills from the track's start to the value. For a vertical bar that runs from sliderPos
    // down to the bottom, and the half-pixel insets keep the fill off the edges.
    if (slider.isBar())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (horizontal
                        ? juce::Rectangle<float> (fx, fy + 0.5f, sliderPos - fx, fh - 1.0f)
                        : juce::Rectangle<float> (fx + 0.5f, sliderPos, fw - 1.0f, fy + fh - sliderPos));
        return;
    }

    const auto isTwoValue =
        style == juce::Slider::TwoValueVertical || style == juce::Slider::TwoValueHorizontal;
    const auto isThreeValue =
        style == juce::Slider::ThreeValueVertical || style == juce::Slider::ThreeValueHorizontal;

    // The width is a quarter of the slider's thickness, capped at 6; a horizontal slider 20 pixels
    // tall gets 5.
    const auto trackWidth = juce::jmin (6.0f, horizontal ? fh * 0.25f : fw * 0.25f);
    // A vertical track starts at the bottom, so its minimum sits low as in the stock slider.
    const Point<float> trackStart (horizontal ? fx : fx + fw * 0.5f, horizontal ? fy + fh * 0.5f : fy + fh);
    const Point<float> trackEnd (horizontal ? fx + fw : trackStart.x, horizontal ? trackStart.y : fy);

    juce::Path track;
    track.startNewSubPath (trackStart);
    track.lineTo (trackEnd);
    g.setColour (grid);
    g.strokePath (track, trackStroke (trackWidth));

    // The value track's end points are the stock V4 slider's, so a drag feels the same.
    auto onCentreLine = [&] (float pos)
    { return horizontal ? Point<float> (pos, fh * 0.5f) : Point<float> (fw * 0.5f, pos); };
    Point<float> valueStart, valueEnd, thumb;

    // Two- and three-value styles fill between the minimum and the maximum, or the middle value
    // for three-value styles, and the thumb sits at that far end.
    if (isTwoValue || isThreeValue)
    {
        valueStart = onCentreLine (minSliderPos);
        thumb = isThreeValue ? onCentreLine (sliderPos) : onCentreLine (maxSliderPos);
        valueEnd = thumb;
    }
    else
    {
        valueStart = trackStart;
        thumb =
            horizontal ? Point<float> (sliderPos, fy + fh * 0.5f) : Point<float> (fx + fw * 0.5f, sliderPos);
        valueEnd = thumb;
    }

    juce::Path valueTrack;
    valueTrack.startNewSubPath (valueStart);
    valueTrack.lineTo (valueEnd);
    // The gradient runs from a brighter accent at the value start to plain accent at the thumb.
    g.setGradientFill (juce::ColourGradient (accent.brighter (0.3f), valueStart, accent, valueEnd, false));
    g.strokePath (valueTrack, trackStroke (trackWidth));

    // A two-value slider gets no round thumb, only its filled range.
    if (isTwoValue)
        return;

    // The value from `getSliderThumbRadius` is used as the thumb's full width. With a value of 10,
    // the outer circle is 10 pixels wide and the inner one 6.
    const auto diameter = (float) getSliderThumbRadius (slider);
    g.setColour (accent.brighter (0.5f));
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (thumb));
    g.setColour (accent.darker (0.2f));
    g.fillEllipse (juce::Rectangle<float> (diameter * 0.6f, diameter * 0.6f).withCentre (thumb));
}

int TessarinLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // This is half the slider's thickness, capped at 12.
    return juce::jmin (12, slider.isHorizontal() ? slider.getHeight() / 2 : slider.getWidth() / 2);
}

void TessarinLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float startAngle, float endAngle, juce::Slider&)
{
    // Four pixels are kept clear for the 4-pixel arc stroke; a 60 by 80 area gives a radius of 26.
    const auto radius = (float) (juce::jmin (width / 2, height / 2) - 4);
    const auto centreX = (float) x + (float) width * 0.5f;
    const auto centreY = (float) y + (float) height * 0.5f;
    // sliderPos is the proportion from 0 to 1, so 0.5 points midway between the start and end
    // angles.
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);

    g.setColour (grid);
    g.fillEllipse (centreX - radius, centreY - radius, radius * 2.0f, radius * 2.0f);

    juce::Path arc;
    arc.addCentredArc (centreX, centreY, radius, radius, 0.0f, startAngle, angle, true);
    g.setColour (accent);
    g.strokePath (arc, trackStroke (4.0f));

    juce::Path pointer;
    // The pointer is built upright at the origin, spanning from -radius to -0.4 × radius, so that
    // it rotates about the knob's centre before being moved there.
    pointer.addRectangle (-1.5f, -radius, 3.0f, radius * 0.6f);
    g.setColour (accent.brighter (0.5f));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centreX, centreY));
}

juce::Label* TessarinLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The stock text box is kept, and only its font height is scaled by textScale.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (label->getFont().withHeight (label->getFont().getHeight() * Theme::textScale));
    return label;
}
