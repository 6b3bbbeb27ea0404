#pragma once

/** The keys the mini-game reads on every tick. */
struct GameKeys
{
    bool left = false;
    bool right = false;
    bool fire = false;
};

/** Where the mini-game reads its keys: the held state of Left, Right and the fire key (the
    space bar) at this moment, polled rather than delivered as events, so holding a key moves
    the cannon tick after tick. The system's input reads the keyboard; tests put in keys they
    press by hand and drive the game tick by tick. Message thread.
*/
class IGameInput
{
public:
    virtual ~IGameInput() = default;

    /** The keys held now. */
    virtual GameKeys poll() = 0;
};
