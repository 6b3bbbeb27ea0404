#include "ui/preferences/KeyRemapSettings.h"

#include "core/SettingsStore.h"
#include "ui/common/KeyCodes.h"

namespace keys = SettingsKeys;

void loadKeyRemap (int (&keyCodes)[keys::numKeyCodes])
{
    auto access = SettingsStore::open();

    if (!access)
        return;

    for (int n = 0; n < keys::numKeyCodes; ++n)
        // Letters are bound by their upper-case code (older files hold lower-case ones), and
        // a file written on another platform may hold that platform's codes of special keys.
        if (const auto stored = keys::keyRemap (n).readIfStored (*access.get()))
            keyCodes[n] = KeyCodes::fromAnyPlatformCode (*stored);
}

void saveKeyRemap (const int (&keyCodes)[keys::numKeyCodes])
{
    auto access = SettingsStore::open();

    if (!access)
        return;

    for (int n = 0; n < keys::numKeyCodes; ++n)
        keys::keyRemap (n).write (*access.get(), keyCodes[n]);

    access->saveIfNeeded();
}
