#include "ui/common/DisplayState.h"

#include <cmath>

namespace
{
using Value = DisplayState::Value;

struct Limits
{
    int low, high;
};

/** The initial value of each, as the views and the footer start. */
juce::var defaultOf (Value which)
{
    switch (which)
    {
        case Value::primaryVisible:
        case Value::secondaryVisible:
        case Value::ghostVisible:
        case Value::waterfallSharpen:
        case Value::bandHints:
        case Value::highDpiSpectrum:
        case Value::scopeDbCursor:
            return true;
        case Value::verticalScale:
        case Value::freeWindow:
        case Value::waterfallFftSize:
            return 1;
        case Value::timeDivision:
        case Value::waterfallScrollSpeed:
            return 2;
        case Value::fftOrder:
            return 13;
        case Value::overlapFactor:
            return 4;
        case Value::curveDecay:
            return (double) 0.95f;
        case Value::slope:
            return 0.0;
        case Value::brightness:
            return 1.0;
        case Value::channelMode:
        case Value::viewMode:
        case Value::syncMode:
        case Value::waterfallColourScheme:
        case Value::smoothingMode:
        case Value::meterColumn:
            return 0;
        case Value::frozen:
        case Value::infinitePeak:
        case Value::spectralColouring:
        case Value::referencePanelShown:
        case Value::scopeSplitView:
        case Value::spectrumSplit:
        case Value::pianoKeyboard:
        case Value::compact:
        case Value::performanceShown:
        case Value::count:
            break;
    }
    return false;
}

/** The index lists an int value is clamped to; {0, 0} for the values that are not. */
Limits clampOf (Value which)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wswitch-enum") // answers only the values it follows
    switch (which)
    {
        case Value::verticalScale:
            return {0, 4};
        case Value::syncMode:
            return {0, 1};
        case Value::timeDivision:
            return {0, 7};
        case Value::freeWindow:
            return {0, 5};
        case Value::waterfallFftSize:
            return {0, 2};
        case Value::waterfallScrollSpeed:
        case Value::waterfallColourScheme:
            return {0, 3};
        case Value::fftOrder:
            return {8, 16};
        case Value::overlapFactor:
            return {2, 64};
        default:
            return {0, 0};
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

juce::var clampedFloat (const juce::var& proposed, const juce::var& current, float low, float high)
{
    const auto value = static_cast<float> (static_cast<double> (proposed));
    if (!std::isfinite (value))
        return current;
    return (double) juce::jlimit (low, high, value);
}

/** The value a setter stores for `proposed`, given the value it holds now. */
juce::var sanitise (Value which, const juce::var& proposed, const juce::var& current)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wswitch-enum") // answers only the values it follows
    switch (which)
    {
        case Value::channelMode:
        {
            const int mode = proposed;
            return juce::isPositiveAndNotGreaterThan (mode, 3) ? mode : 0;
        }
        case Value::viewMode:
        {
            const int mode = proposed;
            return mode == 1 || mode == 2 ? mode : 0;
        }
        case Value::smoothingMode:
        {
            // Only the four modes exist; anything else keeps the present one, as the spectrum does.
            const int mode = proposed;
            return juce::isPositiveAndNotGreaterThan (mode, 3) ? juce::var (mode) : current;
        }
        case Value::meterColumn:
        {
            const int column = proposed;
            return juce::isPositiveAndNotGreaterThan (column, 2) ? column : 0;
        }
        case Value::curveDecay:
            return clampedFloat (proposed, current, 0.0f, 1.0f);
        case Value::slope:
            return clampedFloat (proposed, current, -9.0f, 9.0f);
        case Value::brightness:
            return clampedFloat (proposed, current, 0.0f, 2.0f);
        default:
            break;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    if (defaultOf (which).isBool())
        return (bool) proposed;

    const auto limits = clampOf (which);
    return juce::jlimit (limits.low, limits.high, (int) proposed);
}
} // namespace

//==============================================================================
bool DisplayState::Snapshot::operator== (const Snapshot& other) const
{
    return values == other.values;
}

DisplayState::DisplayState()
{
    for (int i = 0; i < numValues; ++i)
        values[(size_t) i] = defaultOf (static_cast<Value> (i));
}

DisplayState::Snapshot DisplayState::createSnapshot() const
{
    return {values};
}

void DisplayState::restore (const Snapshot& snapshot)
{
    for (int i = 0; i < numValues; ++i)
        set (static_cast<Value> (i), snapshot.values[(size_t) i]);
}

void DisplayState::set (Value which, const juce::var& value)
{
    auto& held = values[(size_t) which];
    auto sanitised = sanitise (which, value, held);
    if (sanitised == held)
        return;

    held = std::move (sanitised);
    listeners.call ([which] (Listener& l) { l.displayValueChanged (which); });
}

//==============================================================================
void DisplayState::setChannelMode (int mode)
{
    set (Value::channelMode, mode);
}

int DisplayState::getChannelMode() const
{
    return get (Value::channelMode);
}

void DisplayState::setViewMode (int mode)
{
    set (Value::viewMode, mode);
}

int DisplayState::getViewMode() const
{
    return get (Value::viewMode);
}

void DisplayState::setPrimaryVisible (bool visible)
{
    set (Value::primaryVisible, visible);
}

bool DisplayState::isPrimaryVisible() const
{
    return get (Value::primaryVisible);
}

void DisplayState::setSecondaryVisible (bool visible)
{
    set (Value::secondaryVisible, visible);
}

bool DisplayState::isSecondaryVisible() const
{
    return get (Value::secondaryVisible);
}

void DisplayState::setGhostVisible (bool visible)
{
    set (Value::ghostVisible, visible);
}

bool DisplayState::isGhostVisible() const
{
    return get (Value::ghostVisible);
}

void DisplayState::setFrozen (bool frozen)
{
    set (Value::frozen, frozen);
}

bool DisplayState::isFrozen() const
{
    return get (Value::frozen);
}

void DisplayState::setInfinitePeak (bool hold)
{
    set (Value::infinitePeak, hold);
}

bool DisplayState::isInfinitePeak() const
{
    return get (Value::infinitePeak);
}

void DisplayState::setSpectralColouring (bool on)
{
    set (Value::spectralColouring, on);
}

bool DisplayState::isSpectralColouring() const
{
    return get (Value::spectralColouring);
}

//==============================================================================
void DisplayState::setVerticalScaleIndex (int index)
{
    set (Value::verticalScale, index);
}

int DisplayState::getVerticalScaleIndex() const
{
    return get (Value::verticalScale);
}

void DisplayState::setSyncMode (int mode)
{
    set (Value::syncMode, mode);
}

int DisplayState::getSyncMode() const
{
    return get (Value::syncMode);
}

void DisplayState::setTimeDivisionIndex (int index)
{
    set (Value::timeDivision, index);
}

int DisplayState::getTimeDivisionIndex() const
{
    return get (Value::timeDivision);
}

void DisplayState::setFreeWindowIndex (int index)
{
    set (Value::freeWindow, index);
}

int DisplayState::getFreeWindowIndex() const
{
    return get (Value::freeWindow);
}

//==============================================================================
void DisplayState::setWaterfallFftSizeIndex (int index)
{
    set (Value::waterfallFftSize, index);
}

int DisplayState::getWaterfallFftSizeIndex() const
{
    return get (Value::waterfallFftSize);
}

void DisplayState::setWaterfallScrollSpeedIndex (int index)
{
    set (Value::waterfallScrollSpeed, index);
}

int DisplayState::getWaterfallScrollSpeedIndex() const
{
    return get (Value::waterfallScrollSpeed);
}

void DisplayState::setWaterfallSharpen (bool sharp)
{
    set (Value::waterfallSharpen, sharp);
}

bool DisplayState::isWaterfallSharpen() const
{
    return get (Value::waterfallSharpen);
}

void DisplayState::setWaterfallColourSchemeIndex (int index)
{
    set (Value::waterfallColourScheme, index);
}

int DisplayState::getWaterfallColourSchemeIndex() const
{
    return get (Value::waterfallColourScheme);
}

//==============================================================================
void DisplayState::setFftOrder (int order)
{
    set (Value::fftOrder, order);
}

int DisplayState::getFftOrder() const
{
    return get (Value::fftOrder);
}

void DisplayState::setOverlapFactor (int factor)
{
    set (Value::overlapFactor, factor);
}

int DisplayState::getOverlapFactor() const
{
    return get (Value::overlapFactor);
}

void DisplayState::setCurveDecay (float decay)
{
    set (Value::curveDecay, (double) decay);
}

float DisplayState::getCurveDecay() const
{
    return static_cast<float> (static_cast<double> (get (Value::curveDecay)));
}

void DisplayState::setSlope (float dbPerOctave)
{
    set (Value::slope, (double) dbPerOctave);
}

float DisplayState::getSlope() const
{
    return static_cast<float> (static_cast<double> (get (Value::slope)));
}

void DisplayState::setSmoothingMode (int mode)
{
    set (Value::smoothingMode, mode);
}

int DisplayState::getSmoothingMode() const
{
    return get (Value::smoothingMode);
}

//==============================================================================
void DisplayState::setReferencePanelShown (bool shown)
{
    set (Value::referencePanelShown, shown);
}

bool DisplayState::isReferencePanelShown() const
{
    return get (Value::referencePanelShown);
}

void DisplayState::setMeterColumn (MeterColumn column)
{
    set (Value::meterColumn, static_cast<int> (column));
}

DisplayState::MeterColumn DisplayState::getMeterColumn() const
{
    return static_cast<MeterColumn> ((int) get (Value::meterColumn));
}

void DisplayState::setStereoPanelShown (bool shown)
{
    if (shown)
        setMeterColumn (MeterColumn::stereo);
    else if (isStereoPanelShown())
        setMeterColumn (MeterColumn::none);
}

void DisplayState::setLufsPanelShown (bool shown)
{
    if (shown)
        setMeterColumn (MeterColumn::loudness);
    else if (isLufsPanelShown())
        setMeterColumn (MeterColumn::none);
}

void DisplayState::setScopeSplitView (bool split)
{
    set (Value::scopeSplitView, split);
}

bool DisplayState::isScopeSplitView() const
{
    return get (Value::scopeSplitView);
}

void DisplayState::setSpectrumSplit (bool split)
{
    set (Value::spectrumSplit, split);
}

bool DisplayState::isSpectrumSplit() const
{
    return get (Value::spectrumSplit);
}

//==============================================================================
void DisplayState::setBrightness (float brightness)
{
    set (Value::brightness, (double) brightness);
}

float DisplayState::getBrightness() const
{
    return static_cast<float> (static_cast<double> (get (Value::brightness)));
}

void DisplayState::setBandHints (bool show)
{
    set (Value::bandHints, show);
}

bool DisplayState::getBandHints() const
{
    return get (Value::bandHints);
}

void DisplayState::setPianoKeyboard (bool show)
{
    set (Value::pianoKeyboard, show);
}

bool DisplayState::getPianoKeyboard() const
{
    return get (Value::pianoKeyboard);
}

void DisplayState::setHighDpiSpectrum (bool highDpi)
{
    set (Value::highDpiSpectrum, highDpi);
}

bool DisplayState::getHighDpiSpectrum() const
{
    return get (Value::highDpiSpectrum);
}

void DisplayState::setScopeDbCursor (bool show)
{
    set (Value::scopeDbCursor, show);
}

bool DisplayState::getScopeDbCursor() const
{
    return get (Value::scopeDbCursor);
}

void DisplayState::setCompact (bool compact)
{
    set (Value::compact, compact);
}

bool DisplayState::isCompact() const
{
    return get (Value::compact);
}

void DisplayState::setPerformanceShown (bool shown)
{
    set (Value::performanceShown, shown);
}

bool DisplayState::isPerformanceShown() const
{
    return get (Value::performanceShown);
}
