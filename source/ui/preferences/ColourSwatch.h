#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>
#include <vector>

/** A small colour button: paints its colour, and a click opens the framework's colour selector
    in a call-out box over the editor's content root (on the desktop when there is none). Every
    colour picked while the selector is open comes back through `onColourChanged`, fully opaque.

    The call-out belongs to the swatch's lifetime: it closes when the swatch is destroyed or
    when the swatch or one of its ancestors is hidden or deleted (a preferences panel closing
    while the selector is open), and no selector message reaches a swatch that has gone.
    Message thread.
*/
class ColourSwatch : public juce::Component, public juce::ChangeListener
{
public:
    ColourSwatch();
    ~ColourSwatch() override;

    /** Shown colour; the pages write it directly, then repaint. Transparent black at first. */
    juce::Colour colour;

    /** Called with each colour the user picks (also while dragging in the selector). */
    std::function<void (juce::Colour)> onColourChanged;

    /** Opens the colour selector (any button). */
    void mouseDown (const juce::MouseEvent& e) override;

    /** Takes the open selector's colour. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;

    /** Closes the open call-out at once, if any; nothing more reaches the swatch from it. */
    void closeSelector();

    /** The open call-out box and its selector; null while none is open. */
    juce::CallOutBox* getCallOutBox() const noexcept { return callOut.getComponent(); }
    juce::ColourSelector* getSelector() const noexcept { return selector.getComponent(); }

    /** The selector's sections: the colour at the top (not editable), the colour space and the
        red, green and blue sliders; no alpha. */
    static constexpr int selectorFlags = juce::ColourSelector::showColourAtTop |
                                         juce::ColourSelector::showSliders |
                                         juce::ColourSelector::showColourspace;
    static constexpr int selectorWidth = 200;
    static constexpr int selectorHeight = 260;

private:
    /** Hears the swatch and its ancestors (as they were when the selector opened) being hidden
        or deleted. */
    class AncestorWatch : private juce::ComponentListener
    {
    public:
        explicit AncestorWatch (ColourSwatch& owner);
        ~AncestorWatch() override;

        void start();
        void stop();

    private:
        void componentVisibilityChanged (juce::Component& component) override;
        void componentParentHierarchyChanged (juce::Component& component) override;
        void componentBeingDeleted (juce::Component& component) override;

        ColourSwatch& owner;
        std::vector<juce::Component::SafePointer<juce::Component>> watched;
    };

    juce::Component::SafePointer<juce::CallOutBox> callOut;
    juce::Component::SafePointer<juce::ColourSelector> selector;
    AncestorWatch watch {*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSwatch)
};
