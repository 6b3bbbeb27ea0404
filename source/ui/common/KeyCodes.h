#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one translation between the keys the framework delivers and the key codes that the
    key table and the settings file hold.

    Stored codes are the framework's codes as Windows produces them: printable keys by
    their unshifted character with letters in upper case, backspace 8, tab 9, return 13,
    escape 27, space 32, and the navigation and function keys as 65536 plus the Windows
    virtual-key code (left 65573, up 65574, right 65575, down 65576, delete 65582). 0 means
    no key. Other platforms deliver letters in lower case, Shift with a digit as the shifted
    symbol and navigation keys in their own code space; every key table compares keys only
    after `fromKeyPress`. Any thread (pure functions).
*/
namespace KeyCodes
{
constexpr int none = 0;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int returnKey = 13;
constexpr int escape = 27;
constexpr int space = 32;
constexpr int pageUp = 65569;
constexpr int pageDown = 65570;
constexpr int end = 65571;
constexpr int home = 65572;
constexpr int left = 65573;
constexpr int up = 65574;
constexpr int right = 65575;
constexpr int down = 65576;
constexpr int insert = 65581;
constexpr int deleteKey = 65582;
constexpr int f1 = 65648; ///< F1 to F12 follow in order, up to 65659.

/** The stored code of a key press, modifiers ignored. With Shift held, the symbols of the
    digit row and the punctuation keys give their unshifted keys (US layout: '!' gives '1'),
    so Shift+1 reads as Shift with the "1" key, as on Windows. */
int fromKeyPress (const juce::KeyPress& key);

/** A key code as a settings file may hold it, written on any platform, as a stored code:
    lower-case letters read as upper case, Linux's navigation and function keys
    (0x10000000 | the low byte of their X11 keysym) and this platform's own codes of those
    keys read as their stored codes; anything else is already a stored code and stays. */
int fromAnyPlatformCode (int code);

/** The framework key press of a stored code on this platform, with the given modifiers.
    Code 0 gives an invalid key press. */
juce::KeyPress toKeyPress (int storedCode, juce::ModifierKeys modifiers = {});

/** The short text of a stored code as key buttons and hints show it: "Off", "Bksp", "Tab",
    "Return", "Space", the upper-cased character for 33..126, "Left", "Up", "Right", "Down",
    "Del", otherwise the framework's description of the key without modifiers. */
juce::String toText (int storedCode);
} // namespace KeyCodes
