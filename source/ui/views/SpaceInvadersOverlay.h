#pragma once

#include "ui/views/IGameInput.h"
#include "ui/views/SpaceInvadersGame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The hidden arcade mini-game, drawn over the whole editor as blocky pixel art in the
    theme's trace colours with scanlines over it (the rules are `SpaceInvadersGame`'s). The
    game starts when the overlay is made and advances every 16 ms while the overlay exists;
    Left, Right and the space bar are polled from the keyboard on every tick. Esc asks the
    owner to close it (`onClose`); Return starts a new game once it has ended. Every key press
    is consumed, so the editor's shortcuts stay quiet while the game has the focus.

    Message thread only. The owner deletes it later, never from inside `onClose`.
*/
class SpaceInvadersOverlay : public juce::Component, private juce::Timer
{
public:
    /** One game step per tick, in ms. */
    static constexpr int tickMs = 16;

    /** Reads the keys from `input`; the keyboard when none is given. */
    explicit SpaceInvadersOverlay (std::unique_ptr<IGameInput> input = {});
    ~SpaceInvadersOverlay() override;

    /** Called when the player quits (Esc); set by the owner. */
    std::function<void()> onClose;

    /** Starts a new game. */
    void startLevel();

    /** One game step with the keys held now (every 16 ms), then a repaint of what changed:
        the block, the cannon, the shot and the bombs where they were and where they are, the
        score and lives line when it changed, everything when the game ends. An ended game
        neither steps nor repaints. */
    void timerCallback() override;

    const SpaceInvadersGame& getGame() const noexcept { return game; }
    /** The game's state, for tests that set up a situation. */
    SpaceInvadersGame& getGame() noexcept { return game; }

    /** The 16 ms tick runs (it does from construction to destruction). */
    bool isTicking() const noexcept { return isTimerRunning(); }

    /** Where the field lies in the component: its scale and the top-left corner. */
    struct FieldPlacement
    {
        float scale;
        juce::Point<float> origin;
    };
    /** The field centred in a component of this size at 0.86 of the smaller ratio. */
    static FieldPlacement placeField (float width, float height) noexcept;

    /** Where the moving things of the game are drawn now (component coordinates, with a
        margin for anti-aliasing): the block of invaders, the cannon, the shot, the bombs. */
    juce::RectangleList<int> getChangingAreas() const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    static juce::Rectangle<int> toComponent (FieldPlacement field, juce::Rectangle<float> fieldArea);
    void drawSprite (juce::Graphics& g, const juce::Image& sprite, juce::Point<float> topLeft,
                     float scale) const;
    void drawField (juce::Graphics& g, FieldPlacement field) const;
    void drawHud (juce::Graphics& g, FieldPlacement field) const;
    void drawScanlines (juce::Graphics& g) const;
    void drawEndScreen (juce::Graphics& g) const;

    SpaceInvadersGame game;
    std::unique_ptr<IGameInput> input;
    juce::Image invaderPoseA, invaderPoseB, cannonSprite;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpaceInvadersOverlay)
};
