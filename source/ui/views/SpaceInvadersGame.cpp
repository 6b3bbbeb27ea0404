/*
 * Plays the mini-game one tick at a time. step runs its phases in a fixed order: cooldowns,
 * cannon, fire, shot, march, bomb drop, bomb fall, end check. Each phase reads and writes the
 * shared public state, and step does nothing once the state leaves playing. startLevel resets
 * everything, the random state included, so the same keys replay the same game.
 */
#include "ui/views/SpaceInvadersGame.h"

#include <algorithm>

SpaceInvadersGame::SpaceInvadersGame()
{
    invaders.reserve ((size_t) invaderCount);
    // Room for the most bombs dropBomb lets fly, so pushes during play do not reallocate.
    bombs.reserve ((size_t) maxBombs + 1);
    startLevel();
}

void SpaceInvadersGame::startLevel()
{
    invaders.clear();
    // Column c starts at x = 16 + 16c and row r at y = 24 + 14r, so the block first spans x
    // 16..140.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            invaders.push_back ({firstColumnLeft + (invaderWidth + invaderGapX) * (float) column,
                                 firstRowTop + (invaderHeight + invaderGapY) * (float) row, row, true});

    bombs.clear();
    shot = {0.0f, 0.0f, false};
    cannonX = (fieldWidth - cannonWidth) / 2.0f;
    direction = 1;
    score = 0;
    lives = startLives;
    tickCount = 0;
    fireCooldown = 0;
    bombCountdown = 0;
    state = playing;
    // A xorshift state of 0 would stay 0 forever, hence the fallback to 1.
    randomState = randomSeed != 0 ? randomSeed : 1;
}

float SpaceInvadersGame::marchSpeed (int alive) noexcept
{
    // Example: 40 alive gives 0.35, 20 alive (0.5 × 1.5 + 1) × 0.35 ≈ 0.61, and the last one about
    // 0.86.
    return ((float) (invaderCount - alive) / (float) invaderCount * 1.5f + 1.0f) * baseMarchSpeed;
}

int SpaceInvadersGame::countAlive() const noexcept
{
    return (int) std::count_if (invaders.begin(), invaders.end(), [] (const Invader& i) { return i.alive; });
}

void SpaceInvadersGame::step (GameKeys keys)
{
    if (state != playing)
        return;

    // Counters fall before the phases run. A shot fired in tick t sets the cooldown to 16, which
    // reaches 0 in tick t + 16; the next shot can leave then if the first one is gone.
    ++tickCount;
    if (fireCooldown > 0)
        --fireCooldown;
    if (bombCountdown > 0)
        --bombCountdown;

    moveCannon (keys);
    fire (keys);
    moveShot();
    march();
    dropBomb();
    moveBombs();
    checkEnd();
}

void SpaceInvadersGame::moveCannon (GameKeys keys) noexcept
{
    if (keys.left)
        cannonX -= cannonSpeed;
    if (keys.right)
        cannonX += cannonSpeed;
    cannonX = std::clamp (cannonX, 0.0f, fieldWidth - cannonWidth);
}

void SpaceInvadersGame::fire (GameKeys keys) noexcept
{
    if (!keys.fire || fireCooldown != 0 || shot.active)
        return;

    // Centred on the cannon, with its bottom at the cannon's top: y = 256 - 18 - 6 = 232.
    shot = {cannonX + cannonWidth / 2.0f - shotWidth / 2.0f, fieldHeight - 18.0f - shotHeight, true};
    fireCooldown = fireCooldownTicks;
}

void SpaceInvadersGame::moveShot() noexcept
{
    if (!shot.active)
        return;

    shot.y -= shotSpeed;
    if (shot.y + shotHeight < 0.0f)
    {
        shot.active = false;
        return;
    }

    // The first invader in row-major order takes the hit, even when the shot overlaps two.
    for (auto& invader : invaders)
    {
        // Tested after the move, with strict inequalities, so boxes that only touch do not hit.
        if (invader.alive && shot.x < invader.x + invaderWidth && shot.x + shotWidth > invader.x &&
            shot.y < invader.y + invaderHeight && shot.y + shotHeight > invader.y)
        {
            invader.alive = false;
            shot.active = false;
            score += pointsForRow (invader.row);
            return;
        }
    }
}

void SpaceInvadersGame::march() noexcept
{
    auto left = fieldWidth, right = 0.0f;
    auto alive = 0;
    for (const auto& invader : invaders)
    {
        if (!invader.alive)
            continue;
        left = std::min (left, invader.x);
        right = std::max (right, invader.x + invaderWidth);
        ++alive;
    }
    if (alive == 0)
        return;

    const auto speed = marchSpeed (alive) * (float) direction;
    // A turn happens when the next step would pass the margin. For example, a right edge of 215.9
    // plus 0.35 crosses 216, and in that tick the whole block drops 8 instead.
    const auto turns = (direction > 0 && right + speed > fieldWidth - marchMargin) ||
                       (direction < 0 && left + speed < marchMargin);
    if (turns)
        direction = -direction;

    for (auto& invader : invaders)
    {
        if (!invader.alive)
            continue;
        if (turns)
            invader.y += dropStep; // no sideways step in the tick that turns
        else
            invader.x += speed;
    }
}

void SpaceInvadersGame::dropBomb()
{
    const auto alive = countAlive();
    if (bombCountdown > 0 || (int) bombs.size() >= maxBombs || alive == 0)
        return;

    // While three bombs are in flight the countdown is not restarted: the next one falls as
    // soon as one of them is gone.
    auto pick = (int) (nextRandom() % (uint32_t) alive);
    for (const auto& invader : invaders)
    {
        // pick counts down over living invaders only, because the short-circuit skips the
        // decrement for dead ones; pick 0 takes the first living invader.
        if (!invader.alive || pick-- > 0)
            continue;
        bombs.push_back (
            {invader.x + invaderWidth / 2.0f - bombWidth / 2.0f, invader.y + invaderHeight, true});
        break;
    }
    // Reached only when a bomb fell, so the interval runs from the last drop.
    bombCountdown = bombIntervalTicks;
}

void SpaceInvadersGame::moveBombs() noexcept
{
    for (auto& bomb : bombs)
    {
        if (!bomb.active)
            continue;

        bomb.y += bombSpeed;
        // A hit counts even when the bomb would also leave the field in this tick.
        if (bomb.x < cannonX + cannonWidth && cannonX < bomb.x + bombWidth &&
            bomb.y < cannonTop + cannonHeight && cannonTop < bomb.y + bombHeight)
        {
            bomb.active = false;
            // Lives stop at 0, and the other bombs still move in this tick.
            if (--lives <= 0)
            {
                lives = 0;
                state = lost;
            }
        }
        else if (bomb.y > fieldHeight)
        {
            bomb.active = false;
        }
    }
    // Spent bombs are removed after the loop, not during it, so the range-for is not disturbed.
    bombs.erase (std::remove_if (bombs.begin(), bombs.end(), [] (const Bomb& b) { return !b.active; }),
                 bombs.end());
}

void SpaceInvadersGame::checkEnd() noexcept
{
    if (state != playing)
        return;

    if (countAlive() == 0)
    {
        state = won;
        return;
    }
    for (const auto& invader : invaders)
    {
        // An invader whose bottom reaches the cannon's top at 238 ends the game.
        if (invader.alive && invader.y + invaderHeight >= cannonTop)
        {
            state = lost;
            return;
        }
    }
}

uint32_t SpaceInvadersGame::nextRandom() noexcept
{
    // Xorshift with shifts 13, 17 and 5; a nonzero state stays nonzero.
    auto x = randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState = x;
    return x;
}
