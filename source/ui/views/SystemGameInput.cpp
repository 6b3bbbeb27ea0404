#include "ui/views/SystemGameInput.h"

#include "ui/common/KeyCodes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

GameKeys SystemGameInput::poll()
{
#if JUCE_WINDOWS
    // The high bit of the result says the key is down now, whichever window has the focus.
    const auto held = [] (int virtualKey) { return (GetAsyncKeyState (virtualKey) & 0x8000) != 0; };
    const auto spaceKey = VkKeyScanW (L' ') & 0xff;
    return {held (VK_LEFT), held (VK_RIGHT), held (spaceKey != 0xff ? spaceKey : VK_SPACE)};
#else
    const auto held = [] (int storedCode)
    { return juce::KeyPress::isKeyCurrentlyDown (KeyCodes::toKeyPress (storedCode).getKeyCode()); };
    return {held (KeyCodes::left), held (KeyCodes::right), held (KeyCodes::space)};
#endif
}
