#pragma once

#include "core/SettingsKeys.h"

/*  The key table's settings ("keyRemap_0" .. "keyRemap_18"), one store access each. They
    pass every stored code through the key layer (`KeyCodes`), so they belong to the UI.
    Message thread.
*/

/** For each stored "keyRemap_<n>" replaces entry n; the lower-case letter codes 97..122 are
    read back as 65..90, and another platform's codes of special keys as their stored codes.
    Absent keys leave their entries. */
void loadKeyRemap (int (&keyCodes)[SettingsKeys::numKeyCodes]);

/** Writes all 19 entries in one access. */
void saveKeyRemap (const int (&keyCodes)[SettingsKeys::numKeyCodes]);
