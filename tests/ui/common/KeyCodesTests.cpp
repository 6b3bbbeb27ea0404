/*
 * Tests the two-way mapping between framework key presses and the integer codes KeyCodes stores,
 * plus the short text shown for a code. fromKeyPress folds a delivered key to one stored code.
 * toKeyPress rebuilds a key press from that code and the modifiers passed with it. toText names a
 * code for display.
 */
#include "Modifiers.h"
#include "ui/common/KeyCodes.h"

#include <gtest/gtest.h>

TEST (KeyCodes, KeyPressesNormaliseToTheStoredCodes)
{
    // Each case pairs a delivered key press with the code expected from fromKeyPress; the name is
    // streamed on failure so the failing row identifies itself.
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        int stored;
    };

    // Letters store upper-case, whether typed lower-case or under ctrl with no character. Symbols
    // fold back to the key beneath them only when shift is down, so '!' without shift stays '!'.
    // Shift+tab still stores 9, so modifiers never change the code. An empty key press stores 0.
    const Case cases[] = {
        {"lower-case letter", juce::KeyPress ('r', Modifiers::none, 'r'), 'R'},
        {"upper-case letter with shift", juce::KeyPress ('R', Modifiers::shift, 'R'), 'R'},
        {"letter under ctrl", juce::KeyPress ('s', Modifiers::ctrl, 0), 'S'},
        {"digit", juce::KeyPress ('1', Modifiers::none, '1'), '1'},
        {"shift+1 delivered as its symbol", juce::KeyPress ('!', Modifiers::shift, '!'), '1'},
        {"shift+2 delivered as its symbol", juce::KeyPress ('@', Modifiers::shift, '@'), '2'},
        {"shift+0 delivered as its symbol", juce::KeyPress (')', Modifiers::shift, ')'), '0'},
        {"shifted punctuation", juce::KeyPress (':', Modifiers::shift, ':'), ';'},
        {"a symbol typed without shift stays itself", juce::KeyPress ('!', Modifiers::none, '!'), '!'},
        {"plain punctuation", juce::KeyPress ('/', Modifiers::none, '/'), '/'},
        {"backspace", juce::KeyPress (juce::KeyPress::backspaceKey), 8},
        {"tab", juce::KeyPress (juce::KeyPress::tabKey), 9},
        {"shift+tab", juce::KeyPress (juce::KeyPress::tabKey, Modifiers::shift, 0), 9},
        {"return", juce::KeyPress (juce::KeyPress::returnKey), 13},
        {"escape", juce::KeyPress (juce::KeyPress::escapeKey), 27},
        {"space", juce::KeyPress (juce::KeyPress::spaceKey), 32},
        {"left arrow", juce::KeyPress (juce::KeyPress::leftKey), 65573},
        {"up arrow", juce::KeyPress (juce::KeyPress::upKey), 65574},
        {"right arrow", juce::KeyPress (juce::KeyPress::rightKey), 65575},
        {"down arrow", juce::KeyPress (juce::KeyPress::downKey), 65576},
        {"delete", juce::KeyPress (juce::KeyPress::deleteKey), 65582},
        {"home", juce::KeyPress (juce::KeyPress::homeKey), 65572},
        {"F1", juce::KeyPress (juce::KeyPress::F1Key), 65648},
        {"F12", juce::KeyPress (juce::KeyPress::F12Key), 65659},
        {"no key", juce::KeyPress(), 0},
    };

    for (const auto& c : cases)
        EXPECT_EQ (KeyCodes::fromKeyPress (c.key), c.stored) << c.name;
}

TEST (KeyCodes, StoredCodesRoundTripThroughThePlatformKeyPress)
{
    // The tab code 9 sits among the letters and digits, and each code must come back unchanged
    // from toKeyPress followed by fromKeyPress.
    const int defaults[] = {'1', '2', 'R', 'G', 'Z', 'H', 9,   'S', 'D',
                            'O', 'F', 'W', 'P', 'V', 'C', 'X', 'E', 'B'};
    // This list holds codes that the first test never produces, so round-tripping them covers
    // toKeyPress beyond the delivered cases.
    const int specials[] = {8,     13,    27,    32,    65569, 65570, 65571, 65572,
                            65573, 65574, 65575, 65576, 65581, 65582, 65648, 65659};

    for (auto code : defaults)
        EXPECT_EQ (KeyCodes::fromKeyPress (KeyCodes::toKeyPress (code)), code) << code;
    for (auto code : specials)
        EXPECT_EQ (KeyCodes::fromKeyPress (KeyCodes::toKeyPress (code)), code) << code;

    // Modifiers ride along, so a table can build "Shift+1" and compare it with a delivered key.
    const auto shiftOne = KeyCodes::toKeyPress ('1', Modifiers::shift);
    EXPECT_TRUE (shiftOne.getModifiers().isShiftDown());
    // The key code stays the unshifted '1' rather than '!', matching the code fromKeyPress stores
    // for a shifted '!'.
    EXPECT_EQ (shiftOne.getKeyCode(), '1');
    // Code 0 gives an invalid key press, the reverse of "no key" storing 0.
    EXPECT_FALSE (KeyCodes::toKeyPress (0).isValid());

    // The arrows map to this platform's own codes, which is what its key events carry.
    EXPECT_EQ (KeyCodes::toKeyPress (65573).getKeyCode(), juce::KeyPress::leftKey);
    EXPECT_EQ (KeyCodes::toKeyPress (65582).getKeyCode(), juce::KeyPress::deleteKey);
}

TEST (KeyCodes, DisplayTexts)
{
    struct Case
    {
        int code;
        const char* text;
    };

    // Code 0 reads "Off", and 'r' reads "R" even though fromKeyPress would only ever store 'R'.
    const Case cases[] = {
        {0, "Off"},      {8, "Bksp"},   {9, "Tab"},       {13, "Return"},  {32, "Space"},
        {'R', "R"},      {'r', "R"},    {'1', "1"},       {';', ";"},      {126, "~"},
        {65573, "Left"}, {65574, "Up"}, {65575, "Right"}, {65576, "Down"}, {65582, "Del"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (KeyCodes::toText (c.code), juce::String (c.text)) << c.code;

    // Anything else reads as the framework describes the key on this platform.
    EXPECT_EQ (KeyCodes::toText (65648), juce::KeyPress (juce::KeyPress::F1Key).getTextDescription());
    EXPECT_EQ (KeyCodes::toText (27), juce::KeyPress (juce::KeyPress::escapeKey).getTextDescription());
}
