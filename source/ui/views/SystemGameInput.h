#pragma once

#include "ui/views/IGameInput.h"

/** The keyboard as the mini-game reads it: `GetAsyncKeyState` on Windows (the fire key is the
    virtual key of the space character, `VkKeyScanW`), the framework's key state, through the
    key-code layer, elsewhere. Message thread. */
class SystemGameInput final : public IGameInput
{
public:
    GameKeys poll() override;
};
