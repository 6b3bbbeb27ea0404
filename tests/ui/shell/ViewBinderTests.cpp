#include "BarTestSupport.h"
#include "ui/common/DisplayState.h"
#include "ui/shell/SpectrumBinder.h"
#include "ui/shell/WaterfallBinder.h"
#include "ui/views/ISpectrumControls.h"
#include "ui/views/IWaterfallControls.h"

#include <gtest/gtest.h>

#include <algorithm>

// The spectrum's and the waterfall's binders drive their views through the views' small
// interfaces alone: stand-ins that log each call show what reaches a view and what does not.

namespace ViewBinderTests
{
using namespace BarTestSupport;
namespace V = DisplayValues;

namespace
{
/** A spectrum that logs every call and holds what it was last given, starting where a new
    view starts. */
class LoggedSpectrum : public LoggingView<ISpectrumControls>
{
public:
    // Log entries from this view carry the "spectrum" prefix, which callsTo and the expected
    // strings depend on.
    explicit LoggedSpectrum (CallLog& logToUse) : LoggingView ("spectrum", logToUse) {}

    // Visibility is stored before it is logged, so tests can read it back through
    // isSecondaryVisible.
    void setSecondaryVisible (bool v) override
    {
        secondary = v;
        record ("setSecondaryVisible", arg (v));
    }
    bool isSecondaryVisible() const override { return secondary; }
    void setInfinitePeak (bool e) override { record ("setInfinitePeak", arg (hold = e)); }
    bool getInfinitePeak() const override { return hold; }
    void setFftOrder (int o) override { record ("setFftOrder", arg (order = o)); }
    int getFftOrder() const override { return order; }
    void setOverlapFactor (int f) override { record ("setOverlapFactor", arg (overlap = f)); }
    int getOverlapFactor() const override { return overlap; }
    void setSmoothingMode (int m) override { record ("setSmoothingMode", arg (smoothing = m)); }
    int getSmoothingMode() const override { return smoothing; }
    void setCurveDecay (float d) override { record ("setCurveDecay", arg (decay = d)); }
    float getCurveDecay() const override { return decay; }
    void setSlope (float s) override { record ("setSlope", arg (slope = s)); }
    float getSlope() const override { return slope; }
    // Split spectrum, piano keyboard and fullscreen state are logged but not stored, because the
    // interface gives no getter for them.
    void setSplitSpectrum (bool s) override { record ("setSplitSpectrum", arg (s)); }
    void setBrightness (float b) override { record ("setBrightness", arg (brightness = b)); }
    float getBrightness() const override { return brightness; }
    void setBandHints (bool b) override { record ("setBandHints", arg (bandHints = b)); }
    bool getBandHints() const override { return bandHints; }
    void setPianoKeyboard (bool p) override { record ("setPianoKeyboard", arg (p)); }
    void setHighDpi (bool h) override { record ("setHighDpi", arg (highDpi = h)); }
    bool getHighDpi() const override { return highDpi; }
    void setFullscreenState (bool f) override { record ("setFullscreenState", arg (f)); }

private:
    // These starting values must match a freshly constructed view. The binder compares its state
    // against them through the getters, so changing one changes which setters the first test
    // expects to stay silent.
    bool secondary = true, hold = false, bandHints = true, highDpi = true;
    int order = 13, overlap = 4, smoothing = 0;
    float decay = 0.95f, slope = 0.0f, brightness = 1.0f;
};

/** A waterfall that logs every call and holds its speed and brightness, starting where a new
    view starts. */
class LoggedWaterfall : public IWaterfallControls
{
public:
    // Unlike LoggedSpectrum, this class builds its own log entries, so the "waterfall." prefix
    // comes from record below.
    explicit LoggedWaterfall (CallLog& logToUse) : log (logToUse) {}

    void setChannelMode (int m) override { record ("setChannelMode", arg (m)); }
    void setGhostVisible (bool v) override { record ("setGhostVisible", arg (v)); }
    void setGhostActive (bool a) override { record ("setGhostActive", arg (a)); }
    void setFrozen (bool f) override { record ("setFrozen", arg (f)); }
    void setFftOrder (int o) override { record ("setFftOrder", arg (o)); }
    void setScrollSpeed (int r) override { record ("setScrollSpeed", arg (rowsPerSecond = r)); }
    int getScrollSpeed() const override { return rowsPerSecond; }
    void setReassign (bool r) override { record ("setReassign", arg (r)); }
    void setColourMap (int m) override { record ("setColourMap", arg (m)); }
    void setBrightness (float b) override { record ("setBrightness", arg (brightness = b)); }
    float getBrightness() const override { return brightness; }

private:
    void record (const char* call, const std::string& value)
    {
        log.push_back (std::string ("waterfall.") + call + "(" + value + ")");
    }

    CallLog& log;
    // 120 rows a second and brightness 1.0 are a new view's values, so a binder whose state
    // matches them sends neither call.
    int rowsPerSecond = 120;
    float brightness = 1.0f;
};

/** The calls of the log that name `call` (without the viewer's prefix), in order. */
std::vector<std::string> callsTo (const CallLog& log, const std::string& call)
{
    std::vector<std::string> found;
    // Matching "." + call + "(" requires the whole call name. For example, "PrimaryVisible" does
    // not match "spectrum.setPrimaryVisible(true)".
    std::copy_if (log.begin(), log.end(), std::back_inserter (found),
                  [&call] (const std::string& entry)
                  { return entry.find ("." + call + "(") != std::string::npos; });
    return found;
}
} // namespace

// Constructing the binder is enough to push the state; no state change is made before the first
// checks.
TEST (SpectrumBinder, TheViewTakesEveryValueAtOnceButNoValueItAlreadyHolds)
{
    CallLog log;
    LoggedSpectrum spectrum {log};
    DisplayState state;
    const SpectrumBinder binder {state, spectrum};

    // These calls have no getter on the view, so the binder cannot tell what the view holds and
    // sends each value once at construction.
    for (const auto* given :
         {"spectrum.setPrimaryVisible(true)", "spectrum.setChannelMode(0)", "spectrum.setGhostVisible(true)",
          "spectrum.setGhostActive(false)", "spectrum.setFrozen(false)", "spectrum.setSplitSpectrum(false)",
          "spectrum.setPianoKeyboard(false)"})
        EXPECT_TRUE (logged (log, given)) << given;

    // A new analysis would start again, a new hold would drop the held curves, and every other
    // one of these redraws: the view already holds each value, so none is set.
    for (const auto* call : {"setFftOrder", "setOverlapFactor", "setSmoothingMode", "setCurveDecay",
                             "setSlope", "setInfinitePeak", "setBrightness", "setBandHints", "setHighDpi",
                             "setSecondaryVisible", "setFullscreenState"})
        EXPECT_TRUE (callsTo (log, call).empty()) << call;

    // The log is cleared so that only calls caused by the state changes below are compared.
    log.clear();
    // Each change reaches the view as exactly one call, in the order the changes were made. A
    // preview is forwarded just as a restore is, and compact arrives as setFullscreenState.
    state.restore (V::fftOrder, 15);
    state.preview (V::brightness, 0.5f);
    state.restore (V::infinitePeak, true);
    state.restore (V::compact, true);
    EXPECT_EQ (log, (CallLog {"spectrum.setFftOrder(15)", "spectrum.setBrightness(0.50)",
                              "spectrum.setInfinitePeak(true)", "spectrum.setFullscreenState(true)"}));
}

TEST (SpectrumBinder, MonoHidesTheSecondaryCurveAndLeavingItShowsWhatTheSwitchSays)
{
    CallLog log;
    LoggedSpectrum spectrum {log};
    DisplayState state;
    const SpectrumBinder binder {state, spectrum};

    // Channel mode 3 hides the secondary curve even though the secondaryVisible switch is still
    // on.
    state.restore (V::channelMode, 3);
    EXPECT_FALSE (spectrum.isSecondaryVisible());
    state.restore (V::secondaryVisible, false); // the switch in Mono: the curve stays hidden
    // Leaving mode 3 while the switch is off changes nothing that shows, so no call is made.
    state.restore (V::channelMode, 1);
    EXPECT_FALSE (spectrum.isSecondaryVisible());
    state.restore (V::secondaryVisible, true);
    EXPECT_TRUE (spectrum.isSecondaryVisible());
    // Four state changes produce only two calls: one to hide the curve and one to show it again.
    EXPECT_EQ (callsTo (log, "setSecondaryVisible"),
               (std::vector<std::string> {"spectrum.setSecondaryVisible(false)",
                                          "spectrum.setSecondaryVisible(true)"}))
        << "each change of what shows, once";
}

TEST (WaterfallBinder, ThePillsReachTheViewAsOrdersAndSpeedsAndOnlyNewSpeedsAndBrightnessesAreSet)
{
    CallLog log;
    LoggedWaterfall waterfall {log};
    DisplayState state;
    const WaterfallBinder binder {state, waterfall};

    for (const auto* given :
         {"waterfall.setChannelMode(0)", "waterfall.setFftOrder(12)", "waterfall.setReassign(true)",
          "waterfall.setColourMap(0)", "waterfall.setFrozen(false)"})
        EXPECT_TRUE (logged (log, given)) << given;
    // The view's own 120 rows a second already equals the state's speed, so construction sends no
    // setScrollSpeed.
    EXPECT_TRUE (callsTo (log, "setScrollSpeed").empty()) << "the view scrolls at 120 rows a second already";
    EXPECT_TRUE (callsTo (log, "setBrightness").empty());

    log.clear();
    // In the state, the scroll speed and FFT size are stored as indexes, and the binder turns them
    // into values: index 0 reaches the view as 30 rows a second, and index 2 as order 13.
    state.restore (V::waterfallScrollSpeed, 0);
    state.restore (V::waterfallFftSize, 2);
    state.preview (V::brightness, 1.5f);
    EXPECT_EQ (log, (CallLog {"waterfall.setScrollSpeed(30)", "waterfall.setFftOrder(13)",
                              "waterfall.setBrightness(1.50)"}));
}

} // namespace ViewBinderTests
