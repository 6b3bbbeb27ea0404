#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The product's mark: five rounded bars like a small spectrum, a thin separator, and the
    name as the letter mark "t" followed by "/Quillon". Drawn in a design space 60 units
    high, scaled to the component's height (the text stays 24 px high).

    A click on the letter mark calls `onHotspotClick` (when set); any other click on the mark
    switches a wobble of the bars on or off and reports it through `onAnimationToggled`.
    At rest the drawing is kept in a pixel-aligned cache; while the bars wobble the cache is
    off and a 16 ms timer repaints. Message thread.
*/
class Logo : public juce::Component, private juce::Timer
{
public:
    /** Height of the design space the geometry is given in. */
    static constexpr float designHeight = 60.0f;
    /** Width of the drawn mark in design units; clicks to its right go to the parent. */
    static constexpr float designWidth = 220.0f;

    Logo();
    ~Logo() override;

    /** Called by a click inside the letter mark. */
    std::function<void()> onHotspotClick;
    /** Called with the new state after any other click on the mark. */
    std::function<void (bool)> onAnimationToggled;

    bool isAnimating() const noexcept { return animating; }
    /** Wobble phase in radians, 0..200π. */
    float getPhase() const noexcept { return phase; }
    /** The letter mark's area as last laid out, in local coordinates. */
    juce::Rectangle<float> getHotspot() const noexcept { return hotspot; }

    /** Advances the wobble by one 16 ms tick. */
    void advanceWobble();

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void setAnimating (bool shouldAnimate);
    float textWidthOfMark() const;

    bool animating = false;
    float phase = 0.0f;
    juce::Rectangle<float> hotspot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Logo)
};
