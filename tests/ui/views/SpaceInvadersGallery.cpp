#include "Gallery.h"
#include "ui/look/Theme.h"
#include "ui/views/SpaceInvadersOverlay.h"

#include <memory>

// The mini-game over a 1600 x 900 editor, in the Dark and the Light theme at scales 1 and 2:
// a game under way, a won and a lost one. The sprites take the theme's colour when the
// overlay is made, so each theme gets an overlay of its own.
namespace
{
/** Sweeps right then left, firing all the time. */
class ScriptedInput final : public IGameInput
{
public:
    GameKeys poll() override
    {
        ++ticks;
        const auto right = (ticks / 70) % 2 == 0;
        return {!right, right, true};
    }

private:
    int ticks = 0;
};

template <typename Setup> void themedGames (Gallery::Shots& gallery, Setup&& setup)
{
    for (auto [themeId, themeName] :
         {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
    {
        Theme::applyTheme (themeId);
        SpaceInvadersOverlay overlay (std::make_unique<ScriptedInput>());
        overlay.setBounds (0, 0, 1600, 900);
        setup (overlay);
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (overlay, themeName, scale);
    }
}
} // namespace

GALLERY_RENDER (game, Playing)
{
    themedGames (gallery,
                 [] (SpaceInvadersOverlay& overlay)
                 {
                     // Long enough for kills, a turn of the block and bombs in flight.
                     for (int i = 0; i < 260 && !overlay.getGame().hasEnded(); ++i)
                         overlay.timerCallback();
                     overlay.getGame().lives = std::max (1, overlay.getGame().lives);
                     overlay.getGame().state = SpaceInvadersGame::playing;
                 });
}

GALLERY_RENDER (game, Won)
{
    themedGames (gallery,
                 [] (SpaceInvadersOverlay& overlay)
                 {
                     auto& game = overlay.getGame();
                     for (auto& invader : game.invaders)
                         invader.alive = false;
                     game.score = 800;
                     game.step ({});
                 });
}

GALLERY_RENDER (game, Lost)
{
    themedGames (gallery,
                 [] (SpaceInvadersOverlay& overlay)
                 {
                     for (int i = 0; i < 120; ++i)
                         overlay.timerCallback();
                     auto& game = overlay.getGame();
                     game.lives = 0;
                     game.state = SpaceInvadersGame::lost;
                 });
}

GALLERY_RENDER (game, Small300x120)
{
    Theme::applyTheme (Theme::dark);
    SpaceInvadersOverlay overlay (std::make_unique<ScriptedInput>());
    overlay.setBounds (0, 0, 300, 120);
    gallery.paint (overlay, "", 2.0f);
}
