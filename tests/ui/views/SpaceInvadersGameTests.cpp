#include "ui/views/SpaceInvadersGame.h"

#include <gtest/gtest.h>

namespace
{
using Game = SpaceInvadersGame;

const GameKeys heldNothing {};
const GameKeys heldLeft {true, false, false};
const GameKeys heldRight {false, true, false};
const GameKeys heldFire {false, false, true};

float blockLeft (const Game& game)
{
    auto x = Game::fieldWidth;
    for (const auto& invader : game.invaders)
        if (invader.alive)
            x = std::min (x, invader.x);
    return x;
}

/** A game that cannot be lost to bombs, for checks that need many ticks. */
Game immortalGame()
{
    Game game;
    game.lives = 1000000;
    return game;
}
} // namespace

TEST (SpaceInvadersGame, StartsWithTheFullBlockAndTheCannonCentred)
{
    Game game;
    game.step (heldRight);
    game.score = 99;
    game.startLevel();

    ASSERT_EQ (game.invaders.size(), 40u);
    EXPECT_EQ (game.invaders[0].x, 16.0f);
    EXPECT_EQ (game.invaders[0].y, 24.0f);
    EXPECT_EQ (game.invaders[9].x, 32.0f); // row 1, column 1
    EXPECT_EQ (game.invaders[9].y, 38.0f);
    EXPECT_EQ (game.invaders[39].row, 4);
    EXPECT_EQ (game.countAlive(), 40);
    EXPECT_EQ (game.cannonX, 103.0f);
    EXPECT_EQ (game.lives, 3);
    EXPECT_EQ (game.score, 0);
    EXPECT_EQ (game.tickCount, 0);
    EXPECT_EQ (game.direction, 1);
    EXPECT_EQ (game.state, Game::playing);
    EXPECT_TRUE (game.bombs.empty());
    EXPECT_FALSE (game.shot.active);
}

TEST (SpaceInvadersGame, CannonMovesWithTheKeysAndStaysOnTheField)
{
    auto game = immortalGame();
    game.step (heldLeft);
    EXPECT_FLOAT_EQ (game.cannonX, 103.0f - 2.2f);
    game.step ({true, true, false}); // both held cancel out
    EXPECT_FLOAT_EQ (game.cannonX, 103.0f - 2.2f);
    for (int i = 0; i < 100; ++i)
        game.step (heldLeft);
    EXPECT_EQ (game.cannonX, 0.0f);
    for (int i = 0; i < 200; ++i)
        game.step (heldRight);
    EXPECT_EQ (game.cannonX, 224.0f - 18.0f);
}

TEST (SpaceInvadersGame, TheBlockMarchesToEachMarginThenDropsAndTurns)
{
    auto game = immortalGame();
    const auto y0 = game.invaders[0].y;

    // With all 40 alive the block's right edge (140) reaches 224 - 8 after about
    // (224 - 8 - 140) / 0.35 ticks.
    int turnTick = 0;
    while (game.direction > 0 && game.tickCount < 1000)
    {
        const auto x = game.invaders[0].x;
        game.step (heldNothing);
        if (game.direction < 0)
        {
            turnTick = game.tickCount;
            EXPECT_EQ (game.invaders[0].x, x); // no sideways step in the turning tick
        }
    }
    EXPECT_NEAR (turnTick, (224.0 - 8.0 - 140.0) / 0.35, 1.5);
    EXPECT_EQ (game.invaders[0].y, y0 + 8.0f);
    EXPECT_LE (game.invaders[7].x + 12.0f, 224.0f - 8.0f);

    const auto xAtTurn = game.invaders[0].x;
    game.step (heldNothing);
    EXPECT_LT (game.invaders[0].x, xAtTurn); // now marching left
    while (game.direction < 0 && game.tickCount < 2000)
        game.step (heldNothing);
    EXPECT_EQ (game.direction, 1);
    EXPECT_GE (blockLeft (game), 8.0f);
    EXPECT_EQ (game.invaders[0].y, y0 + 16.0f);
}

TEST (SpaceInvadersGame, MarchSpeedFollowsItsFormula)
{
    EXPECT_FLOAT_EQ (Game::marchSpeed (40), 0.35f);
    EXPECT_FLOAT_EQ (Game::marchSpeed (20), (0.5f * 1.5f + 1.0f) * 0.35f);
    // One left: ((40 - 1) / 40 × 1.5 + 1) × 0.35 = 0.861875 (not 0.875).
    EXPECT_NEAR (Game::marchSpeed (1), 0.861875f, 1.0e-6f);

    auto game = immortalGame();
    for (size_t i = 1; i < game.invaders.size(); ++i)
        game.invaders[i].alive = false;
    const auto x = game.invaders[0].x;
    game.step (heldNothing);
    EXPECT_NEAR (game.invaders[0].x - x, 0.861875f, 1.0e-5f);
}

TEST (SpaceInvadersGame, FiringWaitsForTheCooldownAndForTheShotInFlight)
{
    auto game = immortalGame();
    game.step (heldFire);
    ASSERT_TRUE (game.shot.active);
    EXPECT_FLOAT_EQ (game.shot.x, 103.0f + 9.0f - 1.0f);
    EXPECT_FLOAT_EQ (game.shot.y, 256.0f - 18.0f - 6.0f - 6.0f); // fired, then moved once
    EXPECT_EQ (game.fireCooldown, 16);

    // The shot is gone at once (as after a hit): the next one comes 16 ticks after the first.
    std::vector<int> shotTicks {game.tickCount};
    for (int i = 0; i < 40; ++i)
    {
        game.shot.active = false;
        game.step (heldFire);
        if (game.shot.active)
            shotTicks.push_back (game.tickCount);
    }
    EXPECT_EQ (shotTicks, (std::vector<int> {1, 17, 33}));

    // A shot in flight blocks the next one however long the key is held: it keeps rising.
    game.cannonX = 0.0f; // left of the block: this shot hits nothing
    game.shot.active = false;
    game.fireCooldown = 0;
    game.step (heldFire);
    ASSERT_TRUE (game.shot.active);
    const auto firedAt = game.tickCount;
    while (game.shot.active)
    {
        const auto y = game.shot.y;
        game.step (heldFire);
        if (game.shot.active)
        {
            ASSERT_FLOAT_EQ (game.shot.y, y - 6.0f);
        }
    }
    EXPECT_GT (game.tickCount - firedAt, 16); // it flew for longer than a cooldown
}

TEST (SpaceInvadersGame, HitsScoreByRowAndAFullClearWinsWith800)
{
    auto game = immortalGame();

    // Top-left scores 30, bottom-right 10.
    const auto shootAt = [&] (size_t index)
    {
        const auto& target = game.invaders[index];
        game.shot = {target.x + 5.0f, target.y + 8.0f + 1.0f, true}; // moves 6 up into it
        game.step (heldNothing);
    };
    shootAt (39);
    EXPECT_FALSE (game.invaders[39].alive);
    EXPECT_EQ (game.score, 10);
    EXPECT_FALSE (game.shot.active);
    shootAt (0);
    EXPECT_FALSE (game.invaders[0].alive);
    EXPECT_EQ (game.score, 40);

    // A shot over two invaders kills the first in row-major order only.
    game.invaders[9].x = game.invaders[1].x;
    game.invaders[9].y = game.invaders[1].y;
    shootAt (1);
    EXPECT_FALSE (game.invaders[1].alive);
    EXPECT_TRUE (game.invaders[9].alive);
    EXPECT_EQ (game.score, 70);

    game.startLevel();
    game.lives = 1000000;
    for (auto i = game.invaders.size(); i-- > 0;) // bottom up: nothing stands in the way
        shootAt (i);
    EXPECT_EQ (game.score, 8 * (30 + 25 + 20 + 15 + 10));
    EXPECT_EQ (game.score, 800);
    EXPECT_EQ (game.state, Game::won);
}

TEST (SpaceInvadersGame, BombsFallFromTheBlockEveryFortyFiveTicksAtMostThreeAtOnce)
{
    auto game = immortalGame();
    game.cannonX = 206.0f; // out of the bombs' way for now

    game.step (heldNothing);
    ASSERT_EQ (game.bombs.size(), 1u); // the first bomb falls on the first tick
    const auto& bomb = game.bombs[0];
    const auto fromAnInvader = std::any_of (game.invaders.begin(), game.invaders.end(),
                                            [&] (const Game::Invader& i) {
                                                return std::abs (bomb.x - (i.x + 5.0f)) < 0.36f &&
                                                       std::abs (bomb.y - (i.y + 8.0f + 2.2f)) < 0.01f;
                                            });
    EXPECT_TRUE (fromAnInvader);
    EXPECT_EQ (game.bombCountdown, 45);

    std::vector<int> dropTicks {1};
    auto count = game.bombs.size();
    for (int i = 0; i < 400; ++i)
    {
        game.step (heldNothing);
        if (game.bombs.size() > count)
            dropTicks.push_back (game.tickCount);
        count = game.bombs.size();
        ASSERT_LE (count, 3u);
    }
    EXPECT_EQ (dropTicks[1], 46);
    EXPECT_EQ (dropTicks[2], 91);

    // Three in flight hold the countdown: the next falls as soon as one is gone.
    game.startLevel();
    game.lives = 1000000;
    game.cannonX = 206.0f;
    for (int i = 0; i < 3; ++i)
        game.bombs.push_back ({0.0f, 100.0f, true});
    game.step (heldNothing);
    EXPECT_EQ (game.bombs.size(), 3u);
    EXPECT_EQ (game.bombCountdown, 0);
    game.bombs[0].y = 300.0f; // leaves the field in the next tick
    game.step (heldNothing);
    EXPECT_EQ (game.bombs.size(), 2u);
    game.step (heldNothing);
    EXPECT_EQ (game.bombs.size(), 3u);
}

TEST (SpaceInvadersGame, EachHitCostsALifeAndTheThirdEndsTheGame)
{
    Game game;
    game.step (heldNothing);
    game.bombs.clear();
    for (int hit = 1; hit <= 3; ++hit)
    {
        game.bombs.push_back ({game.cannonX + 8.0f, Game::cannonTop - 6.0f - 1.0f, true});
        game.bombCountdown = 100; // no new bomb meanwhile
        game.step (heldNothing);
        EXPECT_EQ (game.lives, 3 - hit);
        EXPECT_TRUE (game.bombs.empty()); // the bomb that hit is gone
    }
    EXPECT_EQ (game.state, Game::lost);

    // An ended game stands still.
    const auto ticks = game.tickCount;
    game.step (heldFire);
    EXPECT_EQ (game.tickCount, ticks);
    EXPECT_FALSE (game.shot.active);
}

TEST (SpaceInvadersGame, TheBlockReachingTheCannonRowLoses)
{
    auto game = immortalGame();
    game.bombCountdown = 100;
    game.invaders[39].y = Game::cannonTop - 8.0f - 1.0f;
    game.step (heldNothing);
    EXPECT_EQ (game.state, Game::playing);
    game.invaders[39].y = Game::cannonTop - 8.0f;
    game.step (heldNothing);
    EXPECT_EQ (game.state, Game::lost);
}
