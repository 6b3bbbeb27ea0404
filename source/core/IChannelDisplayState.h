#pragma once

/** The channel mode and the visibility of the primary and secondary traces,
    kept in the processor's display state so that they are saved with the
    plug-in. Message thread only.
*/
class IChannelDisplayState
{
public:
    virtual ~IChannelDisplayState() = default;

    /** Sets the processing chain's channel mode (a ChannelMode; the chain stores
        any value) and remembers it for display (1, 2 or 3 as given, anything else
        as 0). */
    virtual void setChannelMode (int mode) = 0;
    /** Shows or hides the primary trace. */
    virtual void setPrimaryVisible (bool visible) = 0;
    /** Whether the primary trace shows; true when never set. */
    virtual bool isPrimaryVisible() const = 0;
    /** Shows or hides the secondary trace. */
    virtual void setSecondaryVisible (bool visible) = 0;
    /** Whether the secondary trace shows; true when never set. */
    virtual bool isSecondaryVisible() const = 0;
};
