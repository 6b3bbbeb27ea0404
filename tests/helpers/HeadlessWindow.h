#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A top-level window for tests without a display: a component on the desktop whose window peer
    is a stand-in. The peer offers the rendering engines the test names, remembers which one is
    selected and how often a selection was made, and is never minimised, so what the window holds
    is showing (`juce::Component::isShowing`) as in a host's open window. Nothing reaches the
    operating system. Message thread. */
class HeadlessWindow : public juce::Component
{
public:
    /** The stand-in peer. */
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (juce::Component& window, int windowStyle, juce::StringArray engineNames)
            : juce::ComponentPeer (window, windowStyle), engines (std::move (engineNames))
        {
        }

        juce::StringArray getAvailableRenderingEngines() override { return engines; }
        int getCurrentRenderingEngine() const override { return currentEngine; }
        void setCurrentRenderingEngine (int index) override
        {
            currentEngine = index;
            ++engineSelections;
        }

        /** How often an engine was selected since the window opened. */
        int engineSelections = 0;

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override
        {
            return p + bounds.getPosition().toFloat();
        }
        juce::Point<float> globalToLocal (juce::Point<float> p) override
        {
            return p - bounds.getPosition().toFloat();
        }
        using juce::ComponentPeer::globalToLocal;
        using juce::ComponentPeer::localToGlobal;
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> p, bool) const override
        {
            return bounds.withZeroOrigin().contains (p);
        }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return false; }
        void toFront (bool) override {}
        void toBehind (juce::ComponentPeer*) override {}
        bool isFocused() const override { return false; }
        void grabFocus() override {}
        void repaint (const juce::Rectangle<int>&) override {}
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

#if JUCE_MAJOR_VERSION >= 8
        bool isShowing() const override
        {
            return true;
        }
#endif

    private:
        juce::StringArray engines;
        int currentEngine = 0;
        juce::Rectangle<int> bounds;
    };

    /** A window whose peer offers these engines (the first is current when it opens). */
    explicit HeadlessWindow (juce::StringArray engineNames = {"Software Renderer"})
        : engines (std::move (engineNames))
    {
    }

    ~HeadlessWindow() override
    {
        removeFromDesktop();
    }

    /** Opens the window around `content` (which must outlive the window or leave it first),
        as a host's window shows the editor. */
    void open (juce::Component& content)
    {
        setSize (content.getWidth(), content.getHeight());
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
    }

    Peer& peer()
    {
        return *static_cast<Peer*> (getPeer());
    }

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new Peer (*this, styleFlags, engines);
    }

private:
    juce::StringArray engines;
};
