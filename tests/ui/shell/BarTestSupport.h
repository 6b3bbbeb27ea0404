/*
 * Fake views and a fake channel state for the bar tests. Each fake appends one string per call,
 * "<who>.<call>(<argument>)", to a CallLog it holds by reference, so a test can check the calls
 * and their order; the log must outlive the fakes. Some setters are not logged, and some getters
 * return fixed values. LoggingScope remembers its sync mode, and LoggingChannelState remembers its
 * two visibility flags.
 */
#pragma once

#include "ParameterHost.h"
#include "core/IChannelDisplayState.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/views/IOscilloscopeControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

/** Stand-ins for what the bars talk to: views and a channel state that log every call (the
    bare processor holding the parameter tree is ParameterHost, in the shared helpers). */
namespace BarTestSupport
{
/** Every call the fakes receive, as "<who>.<call>(<argument>)", in order. */
using CallLog = std::vector<std::string>;

inline std::string arg (bool b)
{
    return b ? "true" : "false";
}
inline std::string arg (int i)
{
    return std::to_string (i);
}
inline std::string arg (float f)
{
    // Floats are written with two decimal places, so a log entry does not depend on the full float
    // digits.
    return juce::String (f, 2).toStdString();
}

/** The shared controls of both views, logged under a name ("spectrum", "scope"). */
template <typename Interface> class LoggingView : public Interface
{
public:
    // The view name is copied into a std::string; the log is only referred to, never owned.
    LoggingView (const char* viewName, CallLog& logToUse) : name (viewName), log (logToUse) {}

    void setPrimaryVisible (bool v) override { record ("setPrimaryVisible", arg (v)); }
    void setSecondaryVisible (bool v) override { record ("setSecondaryVisible", arg (v)); }
    void setGhostVisible (bool v) override { record ("setGhostVisible", arg (v)); }
    void setFrozen (bool f) override { record ("setFrozen", arg (f)); }
    void setChannelMode (int m) override { record ("setChannelMode", arg (m)); }
    void setGhostActive (bool a) override { record ("setGhostActive", arg (a)); }

protected:
    void record (const char* call, const std::string& value)
    {
        // Calling setFrozen (true) on a view named "scope" appends "scope.setFrozen(true)".
        log.push_back (name + "." + call + "(" + value + ")");
    }

    std::string name;
    CallLog& log;
};

class LoggingScope : public LoggingView<IOscilloscopeControls>
{
public:
    explicit LoggingScope (CallLog& logToUse) : LoggingView ("scope", logToUse) {}

    void setVerticalScale (float s) override { record ("setVerticalScale", arg (s)); }
    void setTimeDivision (int d) override { record ("setTimeDivision", arg (d)); }
    void setSyncMode (int m) override
    {
        // The sync mode is stored so that getSyncMode returns the last value set, which starts at
        // 0.
        sync = m;
        record ("setSyncMode", arg (m));
    }
    int getSyncMode() const override { return sync; }
    void setFreeWindow (int i) override { record ("setFreeWindow", arg (i)); }
    // Getters return fixed values: a 500 ms window, a zero offset, brightness 1 and the dB cursor
    // on.
    float getWindowMs() const override { return 500.0f; }
    // The offset and tempo calls log an empty argument, for example "scope.setTempo()".
    void setTimeOffset (double) override { record ("setTimeOffset", ""); }
    double getTimeOffset() const override { return 0.0; }
    void setTempo (double) override { record ("setTempo", ""); }
    void setSpectralColouring (bool on) override { record ("setSpectralColouring", arg (on)); }
    // The split view, dB cursor, brightness and curve order setters are neither logged nor stored.
    void setSplitView (bool) override {}
    bool getSplitView() const override { return false; }
    void setDbCursor (bool) override {}
    bool getDbCursor() const override { return true; }
    void setBrightness (float) override {}
    float getBrightness() const override { return 1.0f; }
    void setCurveOrder (const std::vector<int>&) override {}
    std::vector<int> getCurveOrder() const override { return {0, 1, 2}; }

private:
    int sync = 0;
};

class LoggingChannelState : public IChannelDisplayState
{
public:
    explicit LoggingChannelState (CallLog& logToUse) : log (logToUse) {}

    void setChannelMode (int mode) override
    {
        // Entries are always logged under "processor", whatever the caller.
        log.push_back ("processor.setChannelMode(" + arg (mode) + ")");
    }
    void setPrimaryVisible (bool v) override
    {
        primary = v;
        log.push_back ("processor.setPrimaryVisible(" + arg (v) + ")");
    }
    bool isPrimaryVisible() const override { return primary; }
    void setSecondaryVisible (bool v) override
    {
        secondary = v;
        log.push_back ("processor.setSecondaryVisible(" + arg (v) + ")");
    }
    bool isSecondaryVisible() const override { return secondary; }

    // Both flags start true and are public, so a test can set them directly without writing to the
    // log.
    bool primary = true, secondary = true;

private:
    CallLog& log;
};

/** True when the log holds the entry. */
inline bool logged (const CallLog& log, const std::string& entry)
{
    // Only the presence of an exact entry is checked, anywhere in the log; neither order nor count
    // is.
    return std::find (log.begin(), log.end(), entry) != log.end();
}
} // namespace BarTestSupport
