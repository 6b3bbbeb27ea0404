/*
 * Drives the analysis strip at the bottom of the editor. The five drop-down pills are built from
 * the choice tables, and each pill's selection is written into the shared DisplayState. Each model
 * value is mapped back to a pill index through the bindings, so the pills follow changes made
 * anywhere. Layout runs leftward from the right edge in fixed 116-pixel groups, and the hint line
 * takes the width left over to their left. Hovering a pill pushes its hint to the HintManager and
 * leaving it drops that hint.
 */
#include "ui/shell/HintBar.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr float hintBarFontHeight = 12.0f;
constexpr juce::uint8 backgroundAlpha = 0xF2;

// Layout from the right edge: each group is a divider, a label, a gap and a pill.
constexpr int rightMargin = 20;
constexpr int pillWidth = 64;
constexpr int pillHeight = 20;
constexpr int labelGap = 4;
constexpr int hintBarLabelWidth = 28;
constexpr int hintBarDividerWidth = 12;
constexpr int groupGap = 8;
constexpr int groupWidth = hintBarDividerWidth + hintBarLabelWidth + labelGap + pillWidth + groupGap; // 116

// The hint line's margins: from the left edge and before the first label.
constexpr int hintLineLeft = 12;
constexpr int hintLineGap = 8;

// Entry i of labels and pillHints belongs to pill i as pills() returns them: FFT size, overlap,
// decay, slope, smoothing, placed from the right edge leftward.
const std::array<const char*, 5> labels {"FFT", "OVL", "DCY", "SLP", "SMT"};

const std::array<const char*, 5> pillHints {"FFT size  |  large = fine lows",
                                            "FFT overlap  |  higher = smoother, more CPU", "Peak decay speed",
                                            "Spectrum tilt (dB/oct)", "Octave smoothing"};

// Returns the first index whose choice lies within the tolerance of the value, else the fallback;
// with the slope choices and 0.01, a value of 3.004 gives 2 and 2.0 gives the fallback.
template <size_t n>
int firstChoiceWithin (const std::array<float, n>& choices, float value, float tolerance, int fallback)
{
    for (size_t i = 0; i < n; ++i)
        if (std::abs (choices[i] - value) <= tolerance)
            return (int) i;

    return fallback;
}
} // namespace

juce::StringArray makeFftSizeItems()
{
    juce::StringArray items;
    // Item i is the size of order minFftOrder + i, which is how the constructor turns a pill index
    // back into an order.
    for (int order = SpectrumLimits::minFftOrder; order <= SpectrumLimits::maxFftOrder; ++order)
        items.add (juce::String (1 << order));
    return items;
}

juce::StringArray makeOverlapItems()
{
    juce::StringArray items;
    for (auto factor : HintBar::overlapChoices)
        items.add (juce::String (factor) + "x");
    return items;
}

int overlapFactorToIndex (int factor)
{
    const auto& choices = HintBar::overlapChoices;
    auto found = std::find (choices.begin(), choices.end(), factor);
    // A factor not on the list shows the default overlap's entry, so the pill never lacks a
    // selection.
    if (found == choices.end())
        found = std::find (choices.begin(), choices.end(), SpectrumLimits::defaultOverlap);
    return (int) std::distance (choices.begin(), found);
}

int decayToIndex (float decay)
{
    // Fallback 2 is the entry holding SpectrumLimits::defaultDecay ("Med").
    return firstChoiceWithin (HintBar::decayChoices, decay, 0.001f, 2);
}

int slopeToIndex (float slopeDbPerOctave)
{
    // Fallback 0 is the flat tilt, "0" dB per octave.
    return firstChoiceWithin (HintBar::slopeChoices, slopeDbPerOctave, 0.01f, 0);
}

//==============================================================================
HintBar::HintBar (DisplayState& stateToShow)
    : state (stateToShow)
    , fftSizePill (makeFftSizeItems(), juce::Colour (Theme::buttonText))
    , overlapPill (makeOverlapItems(), juce::Colour (Theme::buttonText))
    , decayPill ({"Off", "Fast", "Med", "Slow", "XSlow"}, juce::Colour (Theme::buttonText))
    , slopePill ({"0", "+1.5", "+3", "+4.5", "+6"}, juce::Colour (Theme::buttonText))
    , smoothingPill ({"Off", "1/3", "1/6", "1/12"}, juce::Colour (Theme::buttonText))
    , bindings (stateToShow)
{
    // The bar itself takes no clicks, so clicks on the hint line fall through to what lies behind
    // it, while the child pills still get theirs.
    setInterceptsMouseClicks (false, true);

    // Coloured once: a later theme change keeps the accent of the theme current now.
    for (auto* pill : pills())
    {
        pill->colour = juce::Colour (Theme::accent);
        pill->repaint();
    }

    for (auto* pill : pills())
        addAndMakeVisible (*pill);
    for (auto& divider : dividers)
        addAndMakeVisible (divider);

    namespace V = DisplayValues;
    // The pill index is an offset from the smallest order: index 0 sets minFftOrder.
    fftSizePill.onSelect = [this] (int index)
    { state.set (V::fftOrder, SpectrumLimits::minFftOrder + index); };
    // Overlap, decay and slope clamp the index into their tables before reading them, so an index
    // past the end picks the last choice.
    overlapPill.onSelect = [this] (int index)
    {
        state.set (V::overlapFactor,
                   overlapChoices[(size_t) juce::jlimit (0, (int) overlapChoices.size() - 1, index)]);
    };
    decayPill.onSelect = [this] (int index) {
        state.set (V::curveDecay,
                   decayChoices[(size_t) juce::jlimit (0, (int) decayChoices.size() - 1, index)]);
    };
    slopePill.onSelect = [this] (int index)
    { state.set (V::slope, slopeChoices[(size_t) juce::jlimit (0, (int) slopeChoices.size() - 1, index)]); };
    // The smoothing mode is stored as the pill index itself.
    smoothingPill.onSelect = [this] (int index) { state.set (V::smoothingMode, index); };

    // Each pill shows the nearest choice it offers; a value off its list keeps the model's value.
    bindings.show (V::fftOrder, [this] (int order)
                   { fftSizePill.setSelectedIndex (order - SpectrumLimits::minFftOrder); });
    bindings.show (V::overlapFactor,
                   [this] (int factor) { overlapPill.setSelectedIndex (overlapFactorToIndex (factor)); });
    bindings.show (V::curveDecay,
                   [this] (float decay) { decayPill.setSelectedIndex (decayToIndex (decay)); });
    bindings.show (V::slope, [this] (float slope) { slopePill.setSelectedIndex (slopeToIndex (slope)); });
    bindings.show (V::smoothingMode, [this] (int mode) { smoothingPill.setSelectedIndex (mode); });
}

// Order matters: pill i pairs with labels[i], pillHints[i], labelAreas[i] and the i-th group from
// the right.
std::array<DropdownPill*, 5> HintBar::pills() noexcept
{
    return {&fftSizePill, &overlapPill, &decayPill, &slopePill, &smoothingPill};
}

std::array<const DropdownPill*, 5> HintBar::pills() const noexcept
{
    return {&fftSizePill, &overlapPill, &decayPill, &slopePill, &smoothingPill};
}

void HintBar::setHintManager (HintManager* manager)
{
    hintManager = manager;

    // Listening to each pill makes its enter and exit reach this bar's mouseEnter and mouseExit
    // with the pill as eventComponent.
    for (auto* pill : pills())
        pill->addMouseListener (this, false);
}

void HintBar::setHint (const HintManager::HintContent& content)
{
    if (content.keys == keys && content.text == text)
        return;

    keys = content.keys;
    text = content.text;
    repaint();
}

void HintBar::setControlsVisible (bool shouldBeVisible)
{
    for (auto* pill : pills())
        pill->setVisible (shouldBeVisible);
    for (auto& divider : dividers)
        divider.setVisible (shouldBeVisible);

    // Repaints because the hint line's width and the labels drawn both depend on which pills are
    // visible.
    repaint();
}

//==============================================================================
void HintBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto pillY = (h - pillHeight) / 2;

    for (size_t i = 0; i < 5; ++i)
    {
        // Groups run leftward from the right margin; at a width of 800, pill 0 spans 716 to 780
        // with its label at 684, and pill 4 spans 252 to 316 with its label at 220.
        const auto groupRight = w - rightMargin - (int) i * groupWidth; // right edge of pill i
        const auto pillX = groupRight - pillWidth;
        const auto labelX = pillX - labelGap - hintBarLabelWidth;
        pills()[i]->setBounds (pillX, pillY, pillWidth, pillHeight);
        labelAreas[i] = {labelX, 0, hintBarLabelWidth, h};

        // Divider i sits just left of label i, so it separates pill i from pill i+1 on its left;
        // the fourth divider is the last, so pill 4 has none on its left side.
        if (i < dividers.size())
            dividers[i].setBounds (labelX - hintBarDividerWidth, 0, hintBarDividerWidth, h);
    }

    // A divider stands only between two visible pills.
    for (size_t i = 0; i < dividers.size(); ++i)
        dividers[i].setVisible (pills()[i]->isVisible() && pills()[i + 1]->isVisible());

    repaint();
}

juce::Rectangle<int> HintBar::getHintLineBounds() const
{
    const auto w = getWidth();
    auto rightEnd = w;

    // The leftmost visible group among smoothing, slope and decay ends the line.
    for (auto i : {4, 3, 2})
    {
        if (pills()[(size_t) i]->isVisible())
        {
            rightEnd = labelAreas[(size_t) i].getX() - hintLineGap;
            break;
        }
    }

    // The width is the room between both 12-pixel margins less what lies right of rightEnd; at
    // width 800 with all pills shown, rightEnd is 220 - 8 = 212 and the width is 776 - 588 = 188,
    // so the line spans 12 to 200. The jmax calls keep it at 0 on a narrow bar.
    const auto width = juce::jmax (0, juce::jmax (0, w - 2 * hintLineLeft) - (w - rightEnd));
    return {hintLineLeft, 0, width, getHeight()};
}

void HintBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Theme::background).withAlpha (backgroundAlpha));

    const auto regular = Typography::makeFont (hintBarFontHeight * Theme::textScale);
    const auto bold = regular.boldened();

    juce::AttributedString line;
    line.setJustification (juce::Justification::centredLeft);
    line.setWordWrap (juce::AttributedString::byWord);

    // Empty parts are left out, so a hint without keys starts at its text; keys are followed by
    // two spaces.
    if (keys.isNotEmpty())
        line.append (keys + "  ", bold, juce::Colour (Theme::textBright));
    if (text.isNotEmpty())
        line.append (text, regular, juce::Colour (Theme::textDim));

    const auto area = getHintLineBounds().toFloat();
    juce::TextLayout layout;
    // Wrapping by word to the hint line's width breaks long text onto further lines instead of
    // letting it run under the labels and pills.
    layout.createLayout (line, area.getWidth(), area.getHeight());
    layout.draw (g, area);

    g.setFont (bold);
    g.setColour (juce::Colour (Theme::textDim));
    // Labels are drawn only beside visible pills, right-aligned so that labelGap separates them
    // from their pill.
    for (size_t i = 0; i < labels.size(); ++i)
        if (pills()[i]->isVisible())
            g.drawText (labels[i], labelAreas[i], juce::Justification::centredRight, true);
}

//==============================================================================
void HintBar::mouseEnter (const juce::MouseEvent& e)
{
    // The bar also receives its own mouse events; only those relayed from a pill count here.
    if (hintManager == nullptr || e.eventComponent == this)
        return;

    // Each enter replaces the stored handle, so the bar holds only one pill hint at a time.
    for (size_t i = 0; i < 5; ++i)
        if (e.eventComponent == pills()[i])
            hoverHint = hintManager->push ("CLICK", pillHints[i], HintManager::hoverPriority);
}

void HintBar::mouseExit (const juce::MouseEvent& e)
{
    if (hintManager == nullptr || e.eventComponent == this)
        return;

    // Replacing the stored handle with an empty one leaves the bar holding no hover hint.
    hoverHint = HintManager::Handle();
}
