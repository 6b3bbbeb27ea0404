#include "ui/common/KeyCodes.h"

#include <array>

namespace KeyCodes
{
namespace
{
struct SpecialKey
{
    int stored;
    int platform;
};

// The framework's key constants are defined per platform at run time, so the table is
// built on first use. On Windows every pair is an identity.
const std::array<SpecialKey, 27>& specialKeys()
{
    using K = juce::KeyPress;
    static const std::array<SpecialKey, 27> table {{
        {backspace, K::backspaceKey},
        {tab, K::tabKey},
        {returnKey, K::returnKey},
        {escape, K::escapeKey},
        {space, K::spaceKey},
        {pageUp, K::pageUpKey},
        {pageDown, K::pageDownKey},
        {end, K::endKey},
        {home, K::homeKey},
        {left, K::leftKey},
        {up, K::upKey},
        {right, K::rightKey},
        {down, K::downKey},
        {insert, K::insertKey},
        {deleteKey, K::deleteKey},
        {f1, K::F1Key},
        {f1 + 1, K::F2Key},
        {f1 + 2, K::F3Key},
        {f1 + 3, K::F4Key},
        {f1 + 4, K::F5Key},
        {f1 + 5, K::F6Key},
        {f1 + 6, K::F7Key},
        {f1 + 7, K::F8Key},
        {f1 + 8, K::F9Key},
        {f1 + 9, K::F10Key},
        {f1 + 10, K::F11Key},
        {f1 + 11, K::F12Key},
    }};
    return table;
}

// Shifted and unshifted characters of the same key on a US keyboard. The framework tells
// only the character, not the physical key, so another layout's shifted symbols keep
// their own codes.
constexpr const char* shiftedSymbols = "!@#$%^&*()~_+{}|:\"<>?";
constexpr const char* unshiftedKeys = "1234567890`-=[]\\;',./";

// Linux delivers navigation and function keys as 0x10000000 | (X11 keysym & 0xff). Kept
// fixed here, not taken from the framework's run-time constants, so that a settings file
// written by the Linux build reads the same on every platform.
constexpr int x11ExtendedKey = 0x10000000;

struct X11Key
{
    int lowByte;
    int stored;
};

constexpr std::array<X11Key, 22> x11Keys {{
    {0x55, pageUp}, {0x56, pageDown}, {0x57, end},     {0x50, home},      {0x51, left},   {0x52, up},
    {0x53, right},  {0x54, down},     {0x63, insert},  {0xff, deleteKey}, {0xbe, f1},     {0xbf, f1 + 1},
    {0xc0, f1 + 2}, {0xc1, f1 + 3},   {0xc2, f1 + 4},  {0xc3, f1 + 5},    {0xc4, f1 + 6}, {0xc5, f1 + 7},
    {0xc6, f1 + 8}, {0xc7, f1 + 9},   {0xc8, f1 + 10}, {0xc9, f1 + 11},
}};

int unshifted (int code)
{
    for (int i = 0; shiftedSymbols[i] != 0; ++i)
        if (code == shiftedSymbols[i])
            return unshiftedKeys[i];

    return code;
}
} // namespace

int fromKeyPress (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    if (code == 0)
        return none;

    for (const auto& special : specialKeys())
        if (special.platform == code)
            return special.stored;

    if (code >= 'a' && code <= 'z')
        return code - 'a' + 'A';

    if (key.getModifiers().isShiftDown())
        return unshifted (code);

    return code;
}

int fromAnyPlatformCode (int code)
{
    if ((code & ~0xff) == x11ExtendedKey)
    {
        for (const auto& key : x11Keys)
            if (key.lowByte == (code & 0xff))
                return key.stored;

        return code;
    }

    return fromKeyPress (juce::KeyPress (code));
}

juce::KeyPress toKeyPress (int storedCode, juce::ModifierKeys modifiers)
{
    if (storedCode == none)
        return {};

    for (const auto& special : specialKeys())
        if (special.stored == storedCode)
            return juce::KeyPress (special.platform, modifiers, 0);

    return juce::KeyPress (storedCode, modifiers, 0);
}

juce::String toText (int storedCode)
{
    switch (storedCode)
    {
        case none:
            return "Off";
        case backspace:
            return "Bksp";
        case tab:
            return "Tab";
        case returnKey:
            return "Return";
        case space:
            return "Space";
        case left:
            return "Left";
        case up:
            return "Up";
        case right:
            return "Right";
        case down:
            return "Down";
        case deleteKey:
            return "Del";
        default:
            break;
    }

    if (storedCode >= 33 && storedCode <= 126)
        return juce::String::charToString ((juce::juce_wchar) storedCode).toUpperCase();

    return toKeyPress (storedCode).getTextDescription();
}
} // namespace KeyCodes
