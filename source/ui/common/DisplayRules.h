#pragma once

#include "ui/common/DisplayState.h"

/** Values the views show that follow from several of the model's values, each worked out in
    this one place for every binder that needs it. Message thread. */
namespace DisplayRules
{
/** Mono (L+R) has no secondary signal: its curve stays hidden whatever the trace switch says. */
bool isSecondaryCurveShown (const DisplayState& state);

/** Whether the channel mode has a secondary signal (not Mono (L+R)). */
bool hasSecondarySignal (int channelMode);
} // namespace DisplayRules
