#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Decides whether the editor may take key presses for its shortcuts. Inside a plug-in host
    the keys belong to the host until the user clicks into the editor, and again once the
    keyboard focus moves to another window (the host's, another plug-in's); pop-up menus,
    call-out boxes and tool tips of the editor do not count as another window. The Standalone
    app owns its keys, so there it is inactive and keys always reach the shortcuts.

    Listens to the mouse of the editor and all its children and to the desktop's focus
    changes from construction to destruction. Message thread. */
class KeyboardEngagement : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    KeyboardEngagement (juce::Component& editor, bool active);
    ~KeyboardEngagement() override;

    /** Whether an engagement is needed for a processor wrapped this way: false in the
        Standalone app and for an undefined wrapper. */
    static bool isNeededFor (juce::AudioProcessor::WrapperType wrapperType) noexcept;

    /** True when key presses may reach the shortcuts now. */
    bool allowsKeys() const noexcept { return !active || engaged; }

    bool isActive() const noexcept { return active; }
    bool isEngaged() const noexcept { return engaged; }

    void mouseDown (const juce::MouseEvent& e) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;

private:
    bool keepsEngagementFor (const juce::Component& focused) const;

    juce::Component& editor;
    const bool active;
    bool engaged = false;

    JUCE_DECLARE_NON_COPYABLE (KeyboardEngagement)
};
