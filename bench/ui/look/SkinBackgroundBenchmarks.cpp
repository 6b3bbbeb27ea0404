#include "ui/look/FastPaths.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackdrop.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int skinWidth = 1600;
constexpr int skinHeight = 900;

/** A user picture of the window's size in a temporary file, removed afterwards. */
struct PictureFile
{
    PictureFile()
    {
        juce::Image picture (juce::Image::RGB, skinWidth, skinHeight, false);
        juce::Graphics g (picture);
        g.setGradientFill (juce::ColourGradient (juce::Colours::darkslateblue, 0, 0, juce::Colours::orange,
                                                 skinWidth, skinHeight, false));
        g.fillAll();
        juce::FileOutputStream out (file.getFile());
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    juce::TemporaryFile file {".png"};
};

struct Root : public juce::Component
{
    Root()
    {
        setComponentID (SkinBackground::contentRootId);
        setSize (skinWidth, skinHeight);
    }
};

/** One full-window background paint once the picture's render is cached: a blit, plus
    the breathing veil when animated (a user picture has no overlay). Target: < 1 ms. */
void BM_SkinBackground_PaintCached (benchmark::State& state)
{
    const auto animate = state.range (0) != 0;
    PictureFile picture;
    auto& skin = SkinBackground::instance();
    skin.setBackground (SkinBackground::imageFile, picture.file.getFile(), 0.35f);
    skin.setAnimate (animate);

    Root root;
    juce::Image target (juce::Image::RGB, skinWidth, skinHeight, false);
    juce::Graphics g (target);
    SkinBackground::paintBehind (g, root); // fills the cache

    for (auto _ : state)
        SkinBackground::paintBehind (g, root);

    state.SetItemsProcessed (state.iterations());
    skin.releaseResources();
}
BENCHMARK (BM_SkinBackground_PaintCached)
    ->ArgName ("animate")
    ->Arg (0)
    ->Arg (1)
    ->Unit (benchmark::kMicrosecond);

/** Frames of the animation clock 60 times a second from a fixed moment, so that every run
    paints the same sequence of frames (the overlay's colour field is redrawn every other
    frame, at its own 30 Hz, as in an open window). */
struct SteppedClock
{
    static constexpr double start = 1000.0;
    static constexpr double frameSeconds = 1.0 / 60.0;

    double operator()() { return start + frameSeconds * (double) frame++; }

    int frame = 0;
};

/** An event theme's own animated picture for the length of one benchmark, the theme and the
    skin's resources given back afterwards. */
struct AnimatedThemeSkin
{
    explicit AnimatedThemeSkin (int id) : themeId (id)
    {
        Theme::applyTheme (themeId);
        skin.setBackground (SkinBackground::themeDefault, {}, 0.35f);
        skin.setAnimate (true);
    }

    ~AnimatedThemeSkin()
    {
        skin.setClock ({});
        skin.releaseResources();
        SkinAnimations::releaseResources();
        Theme::applyTheme (previousTheme);
    }

    const int themeId;
    const int previousTheme = Theme::currentThemeId;
    SkinBackground& skin = SkinBackground::instance();
};

/** 12 s of frames: every event of every theme (strobe, flash, beat groups) is included. */
constexpr int animationFrames = 720;

/** An animated full-window frame of an event theme: the cached picture drifting, its live
    overlay and the veil, at scale 1, on a stepped clock (see SteppedClock), with the product's
    own drawing loops (fast 1: the DnB colour field stretched and made into the frame the skin
    draws) or through the framework alone (fast 0). Target: < 4 ms. */
void BM_SkinAnimations_Frame (benchmark::State& state)
{
    const FastPaths::ScopedSetting paths (FastPaths::all, state.range (1) != 0);
    AnimatedThemeSkin theme ((int) state.range (0));
    theme.skin.setClock (SteppedClock {});

    Root root;
    juce::Image target (juce::Image::RGB, skinWidth, skinHeight, false);
    juce::Graphics g (target);
    SkinBackground::paintBehind (g, root);

    for (auto _ : state)
        SkinBackground::paintBehind (g, root);

    state.SetItemsProcessed (state.iterations());
    state.SetLabel (Theme::getName (theme.themeId).toStdString());
}
BENCHMARK (BM_SkinAnimations_Frame)
    ->ArgNames ({"theme", "fast"})
    ->ArgsProduct ({benchmark::CreateDenseRange (3, 9, 1), {1, 0}})
    ->Iterations (animationFrames)
    ->Unit (benchmark::kMicrosecond);

/** One step of an open editor's animated background: the window's frame composed once (the
    drifting picture, the theme's overlay and the veil) at 1600 x 900 device pixels, on a
    clock stepped by the pacer's 40 ms, with the product's own loops (fast 1) or through the
    framework alone (fast 0), into an RGB or an ARGB frame (argb 1: the window's format under X11).
    Every component then copies its part out of this frame.
    Target: < 2 ms, so that 25 steps a second stay below 5 % of a core. */
void BM_SkinBackdrop_Compose (benchmark::State& state)
{
    const FastPaths::ScopedSetting paths (FastPaths::all, state.range (1) != 0);
    AnimatedThemeSkin theme ((int) state.range (0));

    juce::Image frame (state.range (2) != 0 ? juce::Image::ARGB : juce::Image::RGB, skinWidth, skinHeight,
                       false, juce::SoftwareImageType());
    SkinBackdrop backdrop;
    auto scene = SkinBackground::instance().animatedScene();
    scene.time = 1000.0;
    backdrop.composeInto (scene, frame);

    for (auto _ : state)
    {
        scene.time += SkinBackdrop::stepSeconds;
        backdrop.composeInto (scene, frame);
    }

    state.SetItemsProcessed (state.iterations());
    state.SetLabel (Theme::getName (theme.themeId).toStdString());
}
BENCHMARK (BM_SkinBackdrop_Compose)
    ->ArgNames ({"theme", "fast", "argb"})
    ->ArgsProduct ({benchmark::CreateDenseRange (3, 9, 1), {1, 0}, {0, 1}})
    ->Iterations (300)
    ->Unit (benchmark::kMicrosecond);

/** The first paint after a theme's picture was chosen: decode the SVG from the resources
    and render it at 1600 x 900 into a new cache image. Target: < 50 ms. */
void BM_SkinBackground_FirstRender (benchmark::State& state)
{
    const auto themeId = (int) state.range (0);
    const auto previousTheme = Theme::currentThemeId;
    Theme::applyTheme (themeId);
    auto& skin = SkinBackground::instance();
    skin.setBackground (SkinBackground::themeDefault, {}, 0.35f);
    skin.setAnimate (false);

    Root root;
    juce::Image target (juce::Image::RGB, skinWidth, skinHeight, false);
    juce::Graphics g (target);

    // One untimed render first: the process's heap grows to its working size once, as it
    // has in an editor that has been painting for a while.
    SkinBackground::paintBehind (g, root);

    for (auto _ : state)
    {
        skin.releaseResources();
        SkinBackground::paintBehind (g, root);
    }

    state.SetItemsProcessed (state.iterations());
    state.SetLabel (Theme::getName (themeId).toStdString());
    skin.releaseResources();
    Theme::applyTheme (previousTheme);
}
BENCHMARK (BM_SkinBackground_FirstRender)
    ->ArgName ("theme")
    ->DenseRange (3, 9)
    ->Unit (benchmark::kMillisecond);
} // namespace
