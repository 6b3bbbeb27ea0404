#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mouse events made up for headless tests, delivered by calling a component's mouse
    overrides directly (there is no window to route real ones). Positions are in the
    component's local coordinates. Message thread.

    Headless there is no pointer on screen, so the framework's "is the mouse over me"
    queries answer false: a `juce::Button` still clicks on a press and release, but any
    drag takes it off the button. */
namespace SyntheticMouse
{
inline juce::MouseEvent event (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false);
}

/** Modifiers of a left-button press with the given keys held. */
inline juce::ModifierKeys leftButton (juce::ModifierKeys keys = {})
{
    return keys.withFlags (juce::ModifierKeys::leftButtonModifier);
}

inline void enter (juce::Component& c, juce::Point<float> p)
{
    c.mouseEnter (event (c, p));
}
inline void move (juce::Component& c, juce::Point<float> p)
{
    c.mouseMove (event (c, p));
}
inline void exit (juce::Component& c, juce::Point<float> p)
{
    c.mouseExit (event (c, p));
}
inline void down (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
{
    c.mouseDown (event (c, p, leftButton (keys)));
}
inline void drag (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
{
    c.mouseDrag (event (c, p, leftButton (keys)));
}
inline void up (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
{
    // As in the framework, the release carries the button that was released.
    c.mouseUp (event (c, p, leftButton (keys)));
}

/** A press and release at the same point. */
inline void click (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
{
    down (c, p, keys);
    up (c, p, keys);
}
} // namespace SyntheticMouse
