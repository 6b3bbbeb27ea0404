/*
 * Draws the product mark at any height by scaling a design space 60 units high: five rounded bars,
 * a faint separator, the letter mark in the trace colour and the name beside it. hitTest limits
 * clicks to the drawn width; a click on the letter mark goes to onHotspotClick and any other click
 * toggles the wobble. While it wobbles, the timer advances a phase every 16 ms, and each bar moves
 * on a sine shifted 1.2 radians from its neighbour, with the pixel cache turned off.
 */
#include "ui/shell/Logo.h"

#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <array>
#include <cmath>

namespace
{
struct Bar
{
    float x, y, width, height;
};

// Design units (60 high).
constexpr std::array<Bar, 5> bars {
    {{0, 14, 9, 35}, {15, 7, 9, 48}, {30, 36, 9, 19}, {45, 8, 9, 41}, {60, 36, 9, 19}}};
constexpr float barCorner = 3.5f;
const juce::Rectangle<float> separatorBar {85.0f, 10.0f, 2.0f, 38.0f};
constexpr juce::uint8 logoSeparatorAlpha = 38; // 0.15
constexpr float textLeft = 102.0f;         // after the separator and a gap
constexpr float nameWidth = 150.0f;

// The text is 24 px high whatever the logo's size.
constexpr float logoFontHeight = 24.0f;

constexpr float wobbleAmplitude = 6.0f;    // design units
constexpr float wobbleStepPerBar = 1.2f;   // radians between neighbouring bars
constexpr float wobbleStepPerTick = 0.15f; // radians per 16 ms tick
constexpr float phaseWrap = 628.31854f;    // 200π keeps the phase small without a visible jump
constexpr int tickMs = 16;

const char* mark = "t";
const char* productName = "/Quillon";

// Bold at a fixed 24 px; the hotspot's width and the name's position are both measured with this
// same font.
juce::Font markFont()
{
    return Typography::makeFont (logoFontHeight).boldened();
}
} // namespace

Logo::Logo()
{
    setPixelAlignedCaching (*this, true);
}

Logo::~Logo()
{
    stopTimer();
}

float Logo::textWidthOfMark() const
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (markFont(), mark, 0.0f, 0.0f);
    // The width of the glyphs' bounding box, or zero when the mark yields no glyphs.
    return glyphs.getNumGlyphs() > 0 ? glyphs.getBoundingBox (0, -1, false).getWidth() : 0.0f;
}

void Logo::resized()
{
    const auto s = (float) getHeight() / designHeight;
    hotspot = {textLeft * s, 0.0f, textWidthOfMark() + 2.0f, (float) getHeight()};
}

bool Logo::hitTest (int x, int)
{
    const auto s = (float) getHeight() / designHeight;
    // Only x is checked: at a height of 30 the scale is 0.5, so clicks from 0 to 110 px reach the
    // logo and those further right go to the parent.
    return x >= 0 && (float) x <= s * designWidth;
}

void Logo::paint (juce::Graphics& g)
{
    const auto s = (float) getHeight() / designHeight;
    const auto bright = juce::Colour (Theme::textBright);
    const auto trace = juce::Colour (Theme::primaryTrace);

    g.setColour (animating ? trace : bright);
    for (size_t i = 0; i < bars.size(); ++i)
    {
        const auto& bar = bars[i];
        // Bar i's sine has phase i * 1.2 + phase; at a height of 30, with a scale of 0.5, each bar
        // moves up to 3 px either way.
        const auto dy =
            animating ? std::sin ((float) i * wobbleStepPerBar + phase) * wobbleAmplitude * s : 0.0f;
        g.fillRoundedRectangle (bar.x * s, bar.y * s + dy, bar.width * s, bar.height * s, barCorner * s);
    }

    g.setColour (bright.withAlpha (logoSeparatorAlpha));
    g.fillRect (separatorBar * s);

    const auto x0 = textLeft * s;
    const auto markWidth = textWidthOfMark();
    // Recomputed on every paint from the same values resized uses.
    hotspot = {x0, 0.0f, markWidth + 2.0f, (float) getHeight()};

    g.setFont (markFont());
    g.setColour (trace);
    g.drawText (mark, hotspot, juce::Justification::centredLeft, false);
    g.setColour (bright);
    // The name starts 1 px after the measured mark.
    g.drawText (productName, juce::Rectangle<float> (x0 + markWidth + 1.0f, 0.0f, nameWidth, (float) getHeight()),
                juce::Justification::centredLeft, false);
}

void Logo::mouseDown (const juce::MouseEvent& e)
{
    // Without a hotspot callback, a click on the letter mark toggles the wobble like any other
    // click.
    if (onHotspotClick && hotspot.contains (e.position))
    {
        onHotspotClick();
        return;
    }

    setAnimating (!animating);

    if (onAnimationToggled)
        onAnimationToggled (animating);
}

void Logo::setAnimating (bool shouldAnimate)
{
    animating = shouldAnimate;

    // A cache would be re-rendered on every tick anyway; at rest it saves every repaint.
    setPixelAlignedCaching (*this, !animating);

    if (animating)
    {
        // Each start begins the wobble at phase 0.
        phase = 0.0f;
        startTimer (tickMs);
    }
    else
    {
        stopTimer();
        // One repaint draws the bars back at rest and in the bright colour.
        repaint();
    }
}

void Logo::advanceWobble()
{
    phase += wobbleStepPerTick;
    // Subtracting 200π, a whole number of periods, leaves every bar's sine unchanged.
    if (phase > phaseWrap)
        phase -= phaseWrap;

    repaint();
}

void Logo::timerCallback()
{
    advanceWobble();
}
