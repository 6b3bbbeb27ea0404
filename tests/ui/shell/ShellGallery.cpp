/*
 * Renders the hint bar and the logo in each theme for the visual gallery. There are four hint bar
 * cases that vary the key text, the message and whether the bar's controls show. The logo is drawn
 * at two heights, both at rest and mid-wobble.
 */
#include "Gallery.h"
#include "SyntheticMouse.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/shell/HintBar.h"
#include "ui/shell/Logo.h"

// The editor's small bars and marks in both themes.

GALLERY_RENDER (shell, HintBar)
{
    auto look = getSharedLnfHolder();

    struct Case
    {
        const char* name;
        HintManager::HintContent hint;
        bool controls;
    };
    const Case cases[] = {
        {"default", {"HOVER", "To see tooltips"}, true},
        {"hover", {"CLICK | KEY Tab", "Cycle channel mode: M/S, L/R, TRN"}, true},
        {"status-nopills",
         {"CLICK | KEY E", "Saved to /home/user/Pictures/Tessarin/Tessarin-20240101-120000.png"},
         false},
        {"textonly", {"", "To see tooltips"}, true},
    };

    for (const auto& c : cases)
    {
        DisplayState state;
        state.restore (DisplayValues::fftOrder, 12); // "4096"; overlap "4x" and decay "Med" are the defaults
        HintBar bar {state};
        bar.setBounds (0, 0, 1100, 24);
        bar.setHint (c.hint);
        bar.setControlsVisible (c.controls);
        gallery.themedSet (bar, c.name);
    }
}

GALLERY_RENDER (shell, Logo)
{
    auto look = getSharedLnfHolder();

    for (auto height : {60, 28})
    {
        // Scales designWidth by height over designHeight so the logo keeps its design proportions,
        // then adds 120 pixels.
        const auto width = juce::roundToInt (Logo::designWidth * (float) height / Logo::designHeight) + 120;
        Logo rest;
        rest.setSize (width, height);
        gallery.themedSet (rest, "rest-" + juce::String (height));

        Logo wobbling;
        wobbling.setSize (width, height);
        wobbling.setVisible (true);
        // A press starts the wobble, and seven advanceWobble steps bring it to a fixed point
        // without waiting on a timer, so the render is the same each run.
        SyntheticMouse::down (wobbling, {5.0f, (float) height / 2.0f});
        for (int i = 0; i < 7; ++i)
            wobbling.advanceWobble();
        gallery.themedSet (wobbling, "wobble-" + juce::String (height));
        SyntheticMouse::down (wobbling, {5.0f, (float) height / 2.0f});
    }
}
