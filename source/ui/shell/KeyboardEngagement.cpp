#include "ui/shell/KeyboardEngagement.h"

KeyboardEngagement::KeyboardEngagement (juce::Component& editorToServe, bool isActive)
    : editor (editorToServe), active (isActive)
{
    editor.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardEngagement::~KeyboardEngagement()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    editor.removeMouseListener (this);
}

bool KeyboardEngagement::isNeededFor (juce::AudioProcessor::WrapperType wrapperType) noexcept
{
    return wrapperType != juce::AudioProcessor::wrapperType_Standalone &&
           wrapperType != juce::AudioProcessor::wrapperType_Undefined;
}

void KeyboardEngagement::mouseDown (const juce::MouseEvent&)
{
    // A click engages without taking the focus: the host keeps its own focus handling.
    engaged = true;
}

void KeyboardEngagement::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent == nullptr || !keepsEngagementFor (*focusedComponent))
        engaged = false;
}

bool KeyboardEngagement::keepsEngagementFor (const juce::Component& focused) const
{
    if (&focused == &editor || editor.isParentOf (&focused))
        return true;

    // Pop-up menus, call-out boxes and tool tips live in temporary windows of their own.
    if (auto* peer = focused.getPeer())
        return (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;

    return false;
}
