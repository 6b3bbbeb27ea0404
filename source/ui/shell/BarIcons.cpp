/*
 * Assembles each bar icon as an SVG text. Small helpers wrap path data in black stroked paths,
 * black even-odd filled paths or circles, inside a view box of the given size. Each public
 * function keeps its text in a function-local static, so the text is built on the first call and
 * the same reference is returned afterwards. The gear is the only icon whose outline is computed:
 * it is generated from trigonometry, and its centre hole is cut by the even-odd fill rule.
 */
#include "ui/shell/BarIcons.h"

#include <cmath>

namespace
{
juce::String svg (int width, int height, const juce::String& body)
{
    // The view box starts at 0 0, so path coordinates are in icon units; for example `svg (14, 12,
    // ...)` gives "0 0 14 12".
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + juce::String (width) + " " +
           juce::String (height) + "\">" + body + "</svg>";
}

/** An unfilled black stroke with rounded ends and joins. */
juce::String line (const char* pathData, const char* strokeWidth)
{
    // The stroke width is passed as text and goes into the attribute unchanged.
    return juce::String ("<path d=\"") + pathData +
           "\" fill=\"none\" stroke=\"#000000\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
           "stroke-width=\"" +
           strokeWidth + "\"/>";
}

/** A black filled shape; holes by the even-odd rule. */
juce::String filled (const juce::String& pathData)
{
    // With even-odd filling, a second closed subpath inside the first becomes a hole, which the
    // camera lens and the gear hole rely on.
    return "<path fill-rule=\"evenodd\" fill=\"#000000\" d=\"" + pathData + "\"/>";
}

juce::String disc (const char* cx, const char* cy, const char* r)
{
    return juce::String ("<circle cx=\"") + cx + "\" cy=\"" + cy + "\" r=\"" + r + "\" fill=\"#000000\"/>";
}

juce::String ring (const char* cx, const char* cy, const char* r, const char* strokeWidth)
{
    return juce::String ("<circle cx=\"") + cx + "\" cy=\"" + cy + "\" r=\"" + r +
           "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" + strokeWidth + "\"/>";
}

const char* const speakerOutline = "M3 4.5H4.5L6.5 2.5V9.5L4.5 7.5H3Z";

/** Six flat-topped teeth around (8, 8): each tooth top about 1.5 wide at radius 5.5, its flanks
    down to the root circle of radius 4, which joins the teeth; a round hole of radius 2. */
juce::String makeGearPath()
{
    constexpr double centre = 8.0, tipRadius = 5.5, rootRadius = 4.0;
    // Half the angle of a 1.5-wide chord at radius 5.5: asin(0.75 / 5.5) ≈ 0.137 rad, so the tooth
    // top runs from x 7.25 to 8.75 on the top tooth.
    const auto tipHalfAngle = std::asin (0.75 / tipRadius);
    // A 2.4-wide tooth base on the root circle: asin(1.2 / 4) ≈ 0.305 rad. The base is wider than
    // the top, so the flanks slant inwards.
    const auto rootHalfAngle = std::asin (1.2 / rootRadius);
    const auto point = [] (double radius, double angle)
    {
        // Coordinates are written with three decimals. The first root point of the top tooth comes
        // out at about (6.800, 4.184).
        return juce::String (centre + radius * std::cos (angle), 3) + " " +
               juce::String (centre + radius * std::sin (angle), 3);
    };

    juce::String d;
    for (int tooth = 0; tooth < 6; ++tooth)
    {
        // Tooth 0 points up: minus half pi puts it at the smallest y, since SVG's y axis points
        // down. Teeth are 60 degrees apart.
        const auto angle =
            juce::MathConstants<double>::twoPi * tooth / 6.0 - juce::MathConstants<double>::halfPi;
        // The first tooth starts the path with a move. Each later tooth is reached by a radius-4
        // arc along the root circle from the previous tooth's last point. The gap of about 1.047 −
        // 2 × 0.305 ≈ 0.44 rad stays positive, so each arc runs forward.
        d << (tooth == 0 ? "M" : "A4 4 0 0 1 ") << point (rootRadius, angle - rootHalfAngle);
        d << "L" << point (tipRadius, angle - tipHalfAngle);
        d << "L" << point (tipRadius, angle + tipHalfAngle);
        d << "L" << point (rootRadius, angle + rootHalfAngle);
    }
    // A last root arc returns from tooth 5 to tooth 0's starting point before the outline closes.
    d << "A4 4 0 0 1 " << point (rootRadius, -juce::MathConstants<double>::halfPi - rootHalfAngle) << "Z";
    // Two half circles of radius 2 around (8, 8). Lying inside the outline, they become the hole
    // under the even-odd rule.
    d << "M8 6A2 2 0 1 0 8 10A2 2 0 1 0 8 6Z";
    return d;
}
} // namespace

namespace BarIcons
{
const juce::String& spectrum()
{
    // The static is initialised once per process, even with concurrent first calls, and only read
    // after that.
    static const auto icon = svg (12, 12, line ("M2 10V6M4.5 10V3M7 10V5M9.5 10V8", "1.4"));
    return icon;
}

const juce::String& oscilloscope()
{
    static const auto icon = svg (12, 12, line ("M1 6C2.5 1 4.5 1 6 6C7.5 11 9.5 11 11 6", "1.2"));
    return icon;
}

const juce::String& waterfall()
{
    static const auto icon = svg (12, 12, line ("M2 3H10M2 6H10M2 9H10", "1.2"));
    return icon;
}

const juce::String& midSide()
{
    static const auto icon = svg (
        12, 12,
        disc ("6", "6", "2") + line ("M2.6 2.6A4.8 4.8 0 0 0 2.6 9.4M9.4 2.6A4.8 4.8 0 0 1 9.4 9.4", "1.2"));
    return icon;
}

const juce::String& leftRight()
{
    // The two rings overlap because their centres are 4 apart and their radii are 4.
    static const auto icon = svg (14, 12, ring ("5", "6", "4", "1.2") + ring ("9", "6", "4", "1.2"));
    return icon;
}

const juce::String& tonalTransient()
{
    static const auto icon = svg (12, 12, line ("M1 9L3.5 7L5 9L6 2L7 9L8.5 7L11 9", "1.2"));
    return icon;
}

const juce::String& monoSum()
{
    static const auto icon = svg (12, 12, disc ("6", "6", "3"));
    return icon;
}

const juce::String& speaker()
{
    static const auto icon = svg (12, 12,
                                  filled (speakerOutline) +
                                      line ("M8 4.4A2.2 2.2 0 0 1 8 7.6M9.2 2.8A4.3 4.3 0 0 1 9.2 9.2", "1"));
    return icon;
}

const juce::String& speakerMuted()
{
    // Shares `speakerOutline` with `speaker`, so both icons show the same body.
    static const auto icon =
        svg (12, 12, filled (speakerOutline) + line ("M7.8 3.6L11 8.4M11 3.6L7.8 8.4", "1.1"));
    return icon;
}

const juce::String& mergingArrows()
{
    static const auto icon =
        svg (12, 12,
             line ("M1.2 1.5C4.2 1.5 5 6 7.6 6M1.2 10.5C4.2 10.5 5 6 7.6 6H10.8M9 4.2L10.8 6L9 7.8", "1.2"));
    return icon;
}

const juce::String& document()
{
    static const auto icon = svg (12, 12,
                                  line ("M2.5 1H7.5L10 3.5V11H2.5ZM7.5 1V3.5H10", "1") +
                                      line ("M3.8 8C4.7 6.6 5.4 6.6 6.2 8S7.8 9.4 8.7 8", "1"));
    return icon;
}

const juce::String& star()
{
    static const auto icon =
        svg (12, 12, line ("M6 1.5V10.5M1.5 6H10.5M2.8 2.8L9.2 9.2M9.2 2.8L2.8 9.2", "1.2"));
    return icon;
}

const juce::String& padlock()
{
    static const auto icon =
        svg (10, 12,
             line ("M2.8 5V3.6A2.2 2.2 0 0 1 7.2 3.6V5", "1.3") +
                 filled ("M2.2 5H7.8A1.2 1.2 0 0 1 9 6.2V9.8A1.2 1.2 0 0 1 7.8 11H2.2A1.2 1.2 "
                         "0 0 1 1 9.8V6.2A1.2 1.2 0 0 1 2.2 5Z"));
    return icon;
}

const juce::String& dot()
{
    static const auto icon = svg (10, 10, disc ("5", "5", "4"));
    return icon;
}

const juce::String& camera()
{
    static const auto icon =
        svg (14, 12,
             filled ("M1.5 3H3.7L4.6 1.5H9.4L10.3 3H12.5A1 1 0 0 1 13.5 4V10A1 1 0 0 1 12.5 "
                     "11H1.5A1 1 0 0 1 0.5 10V4A1 1 0 0 1 1.5 3Z"
                     "M7 4.6A2.4 2.4 0 1 0 7 9.4A2.4 2.4 0 1 0 7 4.6Z"));
    return icon;
}

const juce::String& gear()
{
    // The only 16 × 16 box: `makeGearPath` works around the centre (8, 8).
    static const auto icon = svg (16, 16, filled (makeGearPath()));
    return icon;
}

const juce::String& questionMark()
{
    static const auto icon =
        svg (10, 13, line ("M2 3.5C2 1 8 1 8 4C8 6.5 5 6.5 5 9", "1.5") + disc ("5", "12", "1.2"));
    return icon;
}
} // namespace BarIcons
