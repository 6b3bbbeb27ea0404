#pragma once

#include "ui/views/IGameInput.h"

#include <cstdint>
#include <vector>

/** The rules and state of the mini-game: a block of 5 × 8 invaders marches sideways and down
    a 224 × 256 field (y grows downwards) and drops bombs on the cannon at the bottom, which
    moves left and right and fires upwards. One wave: clearing it wins; losing the last life
    or letting the invaders reach the cannon's row loses. A plain record advanced one tick at
    a time (`step`), so the game can be played and checked without a window. Message thread.
*/
class SpaceInvadersGame
{
public:
    static constexpr float fieldWidth = 224.0f, fieldHeight = 256.0f;
    static constexpr int rows = 5, columns = 8;
    static constexpr int invaderCount = rows * columns;
    static constexpr float invaderWidth = 12.0f, invaderHeight = 8.0f;
    static constexpr float invaderGapX = 4.0f, invaderGapY = 6.0f;
    static constexpr float firstRowTop = 24.0f, firstColumnLeft = 16.0f;
    static constexpr float marchMargin = 8.0f;
    static constexpr float baseMarchSpeed = 0.35f;
    static constexpr float dropStep = 8.0f;
    static constexpr float cannonWidth = 18.0f, cannonHeight = 8.0f, cannonSpeed = 2.2f;
    /** Top of the cannon's row. */
    static constexpr float cannonTop = fieldHeight - 18.0f;
    static constexpr float shotWidth = 2.0f, shotHeight = 6.0f, shotSpeed = 6.0f;
    static constexpr float bombWidth = 2.0f, bombHeight = 6.0f, bombSpeed = 2.2f;
    static constexpr int fireCooldownTicks = 16;
    static constexpr int bombIntervalTicks = 45;
    static constexpr int maxBombs = 3;
    static constexpr int startLives = 3;
    static constexpr uint32_t randomSeed = 0x1234567;

    enum State
    {
        playing = 0,
        won = 1,
        lost = 2
    };

    struct Invader
    {
        float x, y;
        int row;
        bool alive;
    };
    struct Bomb
    {
        float x, y;
        bool active;
    };
    struct Shot
    {
        float x, y;
        bool active;
    };

    SpaceInvadersGame();

    /** A new game: the full block in place, the cannon centred, three lives, score 0. */
    void startLevel();

    /** One tick with the keys held now (16 ms of play); nothing once the game has ended. */
    void step (GameKeys keys);

    /** Sideways step per tick of the block with `alive` invaders left, before its direction:
        0.35 with all 40, faster as they fall. */
    static float marchSpeed (int alive) noexcept;

    /** Points for an invader of a row: 30 for the top row down to 10 for the bottom one. */
    static int pointsForRow (int row) noexcept { return 5 * (rows - row) + 5; }

    int countAlive() const noexcept;
    bool hasEnded() const noexcept { return state != playing; }

    //==============================================================================
    // The state, open to the overlay that draws it and to tests that set up a situation.
    std::vector<Invader> invaders; ///< row-major: row by row from the top, left to right
    std::vector<Bomb> bombs;       ///< only bombs in flight between ticks
    Shot shot {0.0f, 0.0f, false};
    float cannonX = 0.0f; ///< left edge
    int direction = 1;    ///< +1 right, -1 left
    int score = 0;
    int lives = startLives;
    int tickCount = 0;
    int fireCooldown = 0;  ///< ticks until the cannon may fire again
    int bombCountdown = 0; ///< ticks until the next bomb may fall
    int state = playing;
    uint32_t randomState = randomSeed;

private:
    void moveCannon (GameKeys keys) noexcept;
    void fire (GameKeys keys) noexcept;
    void moveShot() noexcept;
    void march() noexcept;
    void dropBomb();
    void moveBombs() noexcept;
    void checkEnd() noexcept;
    uint32_t nextRandom() noexcept;
};
