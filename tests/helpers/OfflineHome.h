#pragma once

#include "TemporaryHome.h"
#include "core/SettingsStore.h"

/** A TemporaryHome whose settings keep a processor off the network: today's
    update check counts as done and the user has not consented to analytics. */
class OfflineHome : public TemporaryHome
{
public:
    OfflineHome()
    {
        auto access = SettingsStore::open();
        if (access)
        {
            access->setValue ("lastUpdateCheckDate", juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
            access->setValue ("analyticsConsent", false);
            access->saveIfNeeded();
        }
        SettingsStore::close (access);
    }
};
