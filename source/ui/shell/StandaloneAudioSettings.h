#pragma once

/** Opens the Standalone app's audio device settings (device, rates, buffer size, inputs and
    outputs) in the app's own asynchronous dialog. Returns false, doing nothing, when the
    product does not run as the Standalone app. Message thread. */
bool showStandaloneAudioSettings();
