/*
 * Tests for the shared skin background: which picture files it accepts, when it reloads, how
 * panels paint slices of one render, how the render cache is keyed and evicted, how long the
 * decoded picture lives, and how theme pictures animate. The fixture records the singleton's
 * settings before its body turns animation off, and restores them afterwards. Each test gets its
 * own temporary folder for the files that write, writeText, writeImage and writePng produce.
 * SkinnedWindow and SkinnedPanel imitate the editor: a root tagged with the content-root id,
 * holding a panel, both painting through paintBehind. The singleton and its render count outlive
 * each test, so tests compare counts against a value read at their start.
 */
#include "BinaryData.h"
#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
/** A panel that paints its background the way every opaque view of the editor does. */
struct SkinnedPanel : public juce::Component
{
    // Painting only through paintBehind means each pixel a test reads comes from the skin, not
    // from the component itself.
    void paint (juce::Graphics& g) override { SkinBackground::paintBehind (g, *this); }
};

/** An editor-like tree: a content root holding one panel. */
struct SkinnedWindow
{
    // The panel sits at (50, 30), so a panel pixel (x, y) matches root pixel (50 + x, 30 + y).
    SkinnedWindow (int width, int height)
    {
        root.setComponentID (SkinBackground::contentRootId);
        root.addAndMakeVisible (panel);
        root.setSize (width, height);
        panel.setBounds (50, 30, 100, 60);
    }

    // The root is also a SkinnedPanel, so painting it shows the whole picture, which panel slices
    // can be compared against.
    SkinnedPanel root, panel;
};

/** Puts the shared background's settings back and drops what a test loaded. */
class SkinBackgroundTest : public ::testing::Test
{
protected:
    // The folder name carries a fresh Uuid, so runs that share the temp directory never clash over
    // file names.
    SkinBackgroundTest()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tessarin-skin-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        // Members, including saved, are initialised before this body runs, so the animate flag
        // restored later is the one from before this change.
        skin().setAnimate (false);
    }

    ~SkinBackgroundTest() override
    {
        // Writing the saved settings back also undoes any mode, path or opacity a test set;
        // releasing resources then drops what that test decoded or rendered.
        skin().setBackground (saved.mode, juce::File (saved.path), saved.opacity);
        skin().setAnimate (saved.animate);
        skin().releaseResources();
        folder.deleteRecursively();
    }

    static SkinBackground& skin() { return SkinBackground::instance(); }

    juce::File write (const juce::String& name, const void* data, size_t size)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithData (data, size);
        return file;
    }

    juce::File writeText (const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    /** A picture whose colour changes with position, so a misplaced part shows. */
    static juce::Image makeGradientImage (int width, int height)
    {
        // Red follows x and green follows y, which gives each column and row its own colour. For
        // example, with a width of 320, x = 160 gives red 127. Since x < width, the value stays
        // below 255.
        juce::Image image (juce::Image::RGB, width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (
                    x, y,
                    juce::Colour ((juce::uint8) (x * 255 / width), (juce::uint8) (y * 255 / height), 96));
        return image;
    }

    // The format is taken by rvalue reference so callers can pass a temporary such as
    // juce::PNGImageFormat().
    juce::File writeImage (const juce::String& name, const juce::Image& image, juce::ImageFileFormat&& format)
    {
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        return write (name, out.getData(), out.getDataSize());
    }

    juce::File writePng (const juce::String& name, int width = 320, int height = 180)
    {
        return writeImage (name, makeGradientImage (width, height), juce::PNGImageFormat());
    }

    // Paints at a pixel scale of 1, so image coordinates equal component coordinates.
    static juce::Image paint (juce::Component& component) { return ComponentRender::paint (component, 1.0f); }

    struct Settings
    {
        int mode;
        juce::String path;
        float opacity;
        bool animate;
    };
    // Captured at construction, before the constructor body or any test changes the singleton.
    const Settings saved {skin().getMode(), skin().getPath(), skin().getOpacity(), skin().getAnimate()};
    ScopedThemeState restoreTheme;
    juce::File folder;
};

// A 1 x 1 GIF with a graphics control extension before its frame.
const juce::uint8 tinyGif[] {'G', 'I',  'F',  '8',  '9',  'a',  1, 0, 1, 0,    0x80, 0, 0,    0, 0,
                             0,   0xFF, 0xFF, 0xFF, 0x21, 0xF9, 4, 1, 0, 0,    0,    0, 0x2C, 0, 0,
                             0,   0,    1,    0,    1,    0,    0, 2, 2, 0x44, 1,    0, 0x3B};
} // namespace

TEST_F (SkinBackgroundTest, ValidAndHostileFilesGivePictureOrNothingWithoutCrashing)
{
    // The GIF is copied so the bytes below can be overwritten without touching the valid tinyGif.
    auto hugeGif = std::vector<juce::uint8> (std::begin (tinyGif), std::end (tinyGif));
    // The comma operator lets the four byte stores share one statement.
    hugeGif[32] = 0x30, hugeGif[33] = 0x75, hugeGif[34] = 0x30, hugeGif[35] = 0x75; // a 30000 x 30000 frame

    const auto png = writePng ("picture.png");
    auto pngBytes = juce::MemoryBlock();
    png.loadFileAsData (pngBytes);

    const auto jpeg = writeImage ("picture.JPG", makeGradientImage (64, 48), juce::JPEGImageFormat());
    auto jpegBytes = juce::MemoryBlock();
    jpeg.loadFileAsData (jpegBytes);

    auto damagedPngBytes = pngBytes; // one byte of the compressed data flipped
    // XOR with a nonzero value always changes the byte. The middle of the file lies inside the
    // compressed data for this picture, so the header still reads as a PNG.
    damagedPngBytes[damagedPngBytes.getSize() / 2] ^= 0x5A;

    // A PNG header declaring 30000 x 30000 pixels: a few dozen bytes on disk, gigabytes decoded.
    auto hugePngBytes = pngBytes;
    const juce::uint8 hugeSize[] {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
    // Only the declared size changes; the rest of the file stays a valid PNG, so a loader that
    // trusts the header is what this case checks.
    hugePngBytes.copyFrom (hugeSize, 16, sizeof (hugeSize));

    struct Case
    {
        const char* what;
        juce::File file;
        bool valid;
    };
    const Case cases[] {
        {"png", png, true},
        {"jpeg", jpeg, true},
        {"gif", write ("tiny.gif", tinyGif, sizeof (tinyGif)), true},
        {"svg",
         writeText ("mark.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>"),
         true},
        {"png by content with another extension",
         write ("picture.jpeg", pngBytes.getData(), pngBytes.getSize()), true},
        {"text named .png", writeText ("notes.png", "not a picture at all"), false},
        {"truncated png", write ("cut.png", pngBytes.getData(), pngBytes.getSize() / 2), false},
        {"png cut in its header", write ("stub.png", pngBytes.getData(), 20), false},
        {"damaged png", write ("damaged.png", damagedPngBytes.getData(), damagedPngBytes.getSize()), false},
        {"truncated jpeg", write ("cut.jpg", jpegBytes.getData(), jpegBytes.getSize() / 2), false},
        {"truncated gif", write ("cut.gif", tinyGif, sizeof (tinyGif) - 6), false},
        {"zero bytes", write ("empty.png", "", 0), false},
        {"huge png", write ("huge.png", hugePngBytes.getData(), hugePngBytes.getSize()), false},
        {"wider than 16384",
         writeImage ("wide.png", juce::Image (juce::Image::RGB, 16385, 1, true), juce::PNGImageFormat()),
         false},
        {"taller than 16384",
         writeImage ("tall.jpg", juce::Image (juce::Image::RGB, 1, 16385, true), juce::JPEGImageFormat()),
         false},
        {"gif with a huge frame", write ("huge.gif", hugeGif.data(), hugeGif.size()), false},
        {"svg whose root is not svg", writeText ("page.svg", "<html><body>hello</body></html>"), false},
        {"svg that is not xml", writeText ("broken.svg", "<svg <<"), false},
        {"empty svg file", write ("empty.svg", "", 0), false},
        {"unknown extension", write ("picture.bmp", pngBytes.getData(), pngBytes.getSize()), false},
        {"folder", folder, false},
        {"missing file", folder.getChildFile ("missing.png"), false},
        {"no file", juce::File(), false},
    };

    for (const auto& c : cases)
    {
        // The check needs to agree with each case's expected validity, whatever the extension
        // says.
        EXPECT_EQ (SkinBackground::isValidImageFile (c.file), c.valid) << c.what;

        // Loading every case through the live singleton checks that hostile input fails without
        // crashing.
        skin().setBackground (SkinBackground::imageFile, c.file, 0.35f);
        // The .bmp holding PNG bytes fails isValidImageFile yet still shows, so the test does not
        // expect showing to follow from that check alone.
        EXPECT_EQ (skin().isShowing(), c.valid || juce::String (c.what).contains ("extension")) << c.what;
    }
}

// Each reload bumps the generation by one, so a stable generation means the picture was kept.
TEST_F (SkinBackgroundTest, ReloadsOnlyWhenModePathOrThemeOfMode0Change)
{
    const auto first = writePng ("first.png");
    const auto second = writePng ("second.png", 64, 64);

    Theme::applyTheme (Theme::dark);
    skin().setBackground (SkinBackground::imageFile, first, 0.35f);
    // The load happens in ensureLoaded, not in setBackground; the generation is read only after
    // it.
    skin().ensureLoaded();
    ASSERT_TRUE (skin().hasPicture());
    auto generation = skin().getGeneration();

    // After each check the baseline moves to the current generation, so every expectation counts
    // reloads since the one before.
    auto expectReload = [&] (bool reload, const char* after)
    {
        skin().ensureLoaded();
        EXPECT_EQ (skin().getGeneration(), reload ? generation + 1 : generation) << after;
        generation = skin().getGeneration();
    };

    expectReload (false, "nothing changed");
    Theme::applyTheme (Theme::light);
    expectReload (false, "a theme change in mode 2");
    skin().setOpacity (0.8f);
    expectReload (false, "an opacity change");
    skin().setBackground (SkinBackground::imageFile, second, 0.8f);
    expectReload (true, "another file");
    // The stored path is the file's full path name.
    EXPECT_EQ (skin().getPath(), second.getFullPathName());

    skin().setBackground (SkinBackground::none, second, 0.8f);
    // Switching to none counts as a reload that leaves no picture.
    expectReload (true, "mode 1");
    EXPECT_FALSE (skin().hasPicture());
    Theme::applyTheme (Theme::balanced);
    expectReload (false, "a theme change in mode 1");

    skin().setBackground (SkinBackground::themeDefault, {}, 0.8f);
    expectReload (true, "mode 0");
    EXPECT_FALSE (skin().hasPicture()) << "Balanced has no picture of its own";
    Theme::applyTheme (Theme::dark);
    expectReload (true, "a theme change in mode 0");
    EXPECT_FALSE (skin().hasPicture()) << "Dark has no picture of its own";

    // A failed load is remembered rather than retried on every paint.
    skin().setBackground (SkinBackground::imageFile, folder.getChildFile ("missing.png"), 0.8f);
    // The missing file still bumps the generation once; the next call sees the same settings and
    // skips the load.
    expectReload (true, "a missing file");
    expectReload (false, "the same missing file");

    skin().releaseResources();
    // The baseline is read after releasing, so the expected +1 comes from ensureLoaded alone.
    generation = skin().getGeneration();
    expectReload (true, "released resources");
}

TEST_F (SkinBackgroundTest, DimAlphaOnlyWhileAPictureShows)
{
    const auto colour = juce::Colour (0xFF336699);

    skin().setBackground (SkinBackground::none, {}, 0.35f);
    EXPECT_EQ (SkinBackground::dimAlpha (colour), colour);

    skin().setBackground (SkinBackground::imageFile, writePng ("picture.png"), 0.35f);
    // The expectations fit a proportional scale while a picture shows: alpha 255 becomes 140,
    // alpha 100 becomes 55, and alpha 0 stays 0.
    EXPECT_EQ (SkinBackground::dimAlpha (colour), colour.withAlpha ((juce::uint8) 140));
    EXPECT_EQ (SkinBackground::dimAlpha (colour.withAlpha ((juce::uint8) 0)).getAlpha(), 0);
    EXPECT_EQ (SkinBackground::dimAlpha (colour.withAlpha ((juce::uint8) 100)).getAlpha(), 55);

    // Opacity alone can stop the picture showing without unloading it.
    skin().setOpacity (0.0f); // a loaded picture at opacity 0 does not show
    EXPECT_TRUE (skin().hasPicture());
    EXPECT_FALSE (skin().isShowing());
    EXPECT_EQ (SkinBackground::dimAlpha (colour), colour);
}

TEST_F (SkinBackgroundTest, EveryPanelPaintsItsPartOfOnePictureOverTheContentRoot)
{
    Theme::applyTheme (Theme::dark);
    skin().setBackground (SkinBackground::imageFile, writePng ("picture.png"), 1.0f);
    SkinnedWindow window (320, 180);
    // The count runs for the whole process: earlier tests have rendered already.
    const auto renders = skin().getRenderCount();

    // The root is painted first, so its render is the one the panel's paint reuses.
    const auto whole = paint (window.root);
    const auto part = paint (window.panel);

    EXPECT_EQ (skin().getRenderCount(), renders + 1) << "both paints share one render";
    // Sample points include the panel's corners (0, 0) and (99, 59), so any offset in placement
    // shows up.
    for (auto [x, y] : {std::pair {0, 0}, {10, 10}, {99, 59}, {45, 20}})
        EXPECT_EQ (part.getPixelAt (x, y), whole.getPixelAt (50 + x, 30 + y)) << x << ", " << y;

    // A component without a content root around it places the picture over itself.
    SkinnedPanel loose;
    // A loose panel the same size as the root acts as its own content root, so its pixel at (60,
    // 40) matches the root's.
    loose.setSize (320, 180);
    EXPECT_EQ (paint (loose).getPixelAt (60, 40), whole.getPixelAt (60, 40));

    ComponentRender::writePng (whole, "skin-user-picture-dark");
}

TEST_F (SkinBackgroundTest, NoPictureOrZeroOpacityPaintsThePlainThemeBackground)
{
    Theme::applyTheme (Theme::halloween);
    SkinnedWindow window (200, 100);

    // Both settings must give the same result: no picture mode, and a valid file shown at opacity
    // 0.
    for (auto [mode, opacity] : {std::pair {SkinBackground::none, 1.0f}, {SkinBackground::imageFile, 0.0f}})
    {
        skin().setBackground (mode, writePng ("picture.png"), opacity);
        const auto image = paint (window.panel);
        // Halloween has its own picture, so a plain background here also shows the file's settings
        // win over the theme.
        EXPECT_EQ (image.getPixelAt (40, 30), juce::Colour (Theme::background)) << mode;
    }
}

TEST_F (SkinBackgroundTest, ContentRootIsAnAncestorElseADirectChildElseTheComponent)
{
    juce::Component editor, root, panel, inner, loose;
    root.setComponentID (SkinBackground::contentRootId);
    editor.addChildComponent (root);
    root.addChildComponent (panel);
    panel.addChildComponent (inner);

    // Lookup goes up the parents until it reaches the tagged root.
    EXPECT_EQ (&findContentRoot (inner), &root);
    EXPECT_EQ (&findContentRoot (panel), &root);
    // The editor has no tagged ancestor, so its tagged direct child is used.
    EXPECT_EQ (&findContentRoot (editor), &root);
    EXPECT_EQ (&findContentRoot (root), &root);
    // With no tagged ancestor or child, the component serves as its own root.
    EXPECT_EQ (&findContentRoot (loose), &loose);
}

TEST_F (SkinBackgroundTest, RenderCacheReusesNearSizesAndEvictsTheLeastRecentlyUsed)
{
    skin().setBackground (SkinBackground::imageFile, writePng ("picture.png"), 0.5f);
    SkinnedPanel root;
    root.setComponentID (SkinBackground::contentRootId);

    // Returns the render count after the paint, so a result equal to the previous one means the
    // cache served the paint.
    auto paintAt = [&] (int width, int height)
    {
        root.setSize (width, height);
        paint (root);
        return skin().getRenderCount();
    };
    auto cachedSizes = [&]
    {
        juce::Array<juce::Point<int>> sizes;
        for (const auto& slot : skin().getRenderSlots())
            if (slot.image.isValid())
                sizes.add ({slot.image.getWidth(), slot.image.getHeight()});
        return sizes;
    };

    const auto start = paintAt (200, 100);
    EXPECT_EQ (paintAt (200, 100), start) << "same size";
    // A size within 2 pixels on both axes reuses the render; 3 pixels on either axis makes a new
    // one.
    EXPECT_EQ (paintAt (202, 98), start) << "within 2 pixels on both axes";
    EXPECT_EQ (paintAt (203, 100), start + 1) << "3 pixels wider";
    EXPECT_EQ (paintAt (200, 97), start + 2) << "3 pixels lower";
    EXPECT_EQ (cachedSizes().size(), 3);

    // Reusing a render marks it as most recently used, which leaves 200 x 97 the oldest.
    paintAt (200, 100); // the two older renders are used again, (200, 97) is now the oldest
    paintAt (203, 100);
    // With three renders held, the expectations imply the new 400 x 100 render evicts the least
    // recently used one.
    EXPECT_EQ (paintAt (400, 100), start + 3);
    EXPECT_FALSE (cachedSizes().contains ({200, 97}));
    EXPECT_TRUE (cachedSizes().contains ({200, 100}));
    EXPECT_TRUE (cachedSizes().contains ({203, 100}));

    // Opacity is part of the render key, so every held render goes and only the new one remains.
    skin().setOpacity (0.6f); // a key of the renders changed: all of them go
    EXPECT_EQ (paintAt (400, 100), start + 4);
    EXPECT_EQ (cachedSizes().size(), 1);

    // The theme's background colour is also part of the key, so this same size renders anew.
    Theme::applyTheme (Theme::techno); // another background colour
    EXPECT_EQ (paintAt (400, 100), start + 5);
}

TEST_F (SkinBackgroundTest, RenderSizeFollowsThePixelScaleAndStaysBounded)
{
    skin().setBackground (SkinBackground::imageFile, writePng ("picture.png"), 0.5f);
    SkinnedPanel root;
    root.setSize (300, 200);

    // At scale 2, a 300 x 200 component gets a 600 x 400 render, sized to device pixels.
    ComponentRender::paint (root, 2.0f);
    EXPECT_TRUE (std::any_of (skin().getRenderSlots().begin(), skin().getRenderSlots().end(),
                              [] (auto& slot)
                              { return slot.image.getWidth() == 600 && slot.image.getHeight() == 400; }));

    juce::Image target (juce::Image::RGB, 16, 16, false);
    juce::Graphics g (target);
    // A 40 times transform makes the requested render far larger than the cap; the slots must stay
    // within maxRenderSide anyway.
    g.addTransform (juce::AffineTransform::scale (40.0f)); // a 12000 x 8000 device area
    SkinBackground::paintBehind (g, root);

    for (const auto& slot : skin().getRenderSlots())
        EXPECT_LE (slot.image.getWidth(), SkinBackground::maxRenderSide);
}

TEST_F (SkinBackgroundTest, PictureLivesUntilTheLastEditorOfAnyInstanceCloses)
{
    skin().setBackground (SkinBackground::imageFile, writePng ("picture.png"), 0.5f);
    SkinnedWindow window (240, 120);

    // Each ScopedUser stands for one open editor; the picture stays while any of them exists.
    auto first = std::make_unique<SkinBackground::ScopedUser>();
    auto second = std::make_unique<SkinBackground::ScopedUser>();
    paint (window.root);
    const auto renders = skin().getRenderCount();

    // The remaining user keeps the cache as well, so the panel's paint adds no render.
    first.reset(); // one editor closes: the other keeps its picture and renders
    EXPECT_TRUE (skin().hasPicture());
    paint (window.panel);
    EXPECT_EQ (skin().getRenderCount(), renders);

    auto third = std::make_unique<SkinBackground::ScopedUser>();
    second.reset();
    EXPECT_TRUE (skin().hasPicture());

    // Only when the last user goes are the picture and every render slot released.
    third.reset(); // the last one closes: nothing decoded or rendered is left behind
    EXPECT_FALSE (skin().hasPicture());
    for (const auto& slot : skin().getRenderSlots())
        EXPECT_FALSE (slot.image.isValid());

    // A later paint (a new editor) loads again from the kept settings.
    const SkinBackground::ScopedUser reopened;
    // The settings outlive the picture, so this paint decodes again and renders once more.
    paint (window.root);
    EXPECT_TRUE (skin().hasPicture());
    EXPECT_EQ (skin().getRenderCount(), renders + 1);
}

TEST_F (SkinBackgroundTest, EventThemesShowTheirOwnPictureInMode0)
{
    skin().setBackground (SkinBackground::themeDefault, {}, 0.35f);
    skin().setAnimate (true);

    for (int themeId = 0; themeId < Theme::numThemes; ++themeId)
    {
        Theme::applyTheme (themeId);
        // The expectations treat every theme id from halloween upwards as an event theme, with a
        // picture, an overlay and animation.
        const auto eventTheme = themeId >= Theme::halloween;
        EXPECT_EQ (skin().isShowing(), eventTheme) << themeId;
        EXPECT_EQ (skin().hasAnimatedOverlay(), eventTheme) << themeId;
        EXPECT_EQ (skin().isAnimating(), eventTheme) << themeId;
    }

    Theme::applyTheme (Theme::merryChristmas);
    skin().ensureLoaded();
    const auto generation = skin().getGeneration();
    Theme::applyTheme (Theme::techno);
    skin().ensureLoaded();
    // In theme default mode, each theme change reloads, because the theme decides the picture.
    EXPECT_EQ (skin().getGeneration(), generation + 1) << "another theme, another picture";

    skin().setAnimate (false);
    EXPECT_FALSE (skin().isAnimating());
}

TEST_F (SkinBackgroundTest, WithoutAnimationTheOverlayIsBakedInAtItsFirstFrame)
{
    // The same artwork as a user's file carries no overlay: the difference is the overlay.
    int size = 0;
    // getNamedResource writes the resource's byte count into size.
    const auto* data = BinaryData::getNamedResource ("technobg_svg", size);
    const auto asFile = write ("techno.svg", data, (size_t) size);

    Theme::applyTheme (Theme::techno);
    SkinnedPanel root;
    root.setSize (1600, 900);

    // As a user file, the same artwork shows with no overlay, which makes it the baseline the
    // baked frame is compared against.
    skin().setBackground (SkinBackground::imageFile, asFile, 1.0f);
    const auto plain = paint (root);
    EXPECT_FALSE (skin().hasAnimatedOverlay());

    skin().setBackground (SkinBackground::themeDefault, {}, 1.0f);
    const auto renders = skin().getRenderCount();
    const auto baked = paint (root);
    const auto again = paint (root);
    // Two paints of the baked frame cost one render, like a still picture.
    EXPECT_EQ (skin().getRenderCount(), renders + 1) << "the frozen frame is cached like the picture";
    EXPECT_EQ (baked.getPixelAt (761, 300), again.getPixelAt (761, 300));

    // A green beam of the laser fan passes (761, 300) at time 0.
    EXPECT_GT (baked.getPixelAt (761, 300).getGreen(), plain.getPixelAt (761, 300).getGreen() + 40);
    // Halving the size keeps the written image small.
    ComponentRender::writePng (baked.rescaled (800, 450), "skin-techno-animation-off");
}

TEST_F (SkinBackgroundTest, WithAnimationThePictureDriftsUnderALiveOverlay)
{
    Theme::applyTheme (Theme::synthWave);
    skin().setBackground (SkinBackground::themeDefault, {}, 0.35f);
    skin().setAnimate (true);
    SkinnedWindow window (800, 450);

    const auto renders = skin().getRenderCount();
    const auto first = paint (window.root);
    // No clock is set in this test, so the sleep lets real time move the drift between the two
    // paints.
    juce::Thread::sleep (60);
    paint (window.root);
    EXPECT_EQ (skin().getRenderCount(), renders + 1) << "drift and overlay reuse one render";

    // The render is 6 % larger than the root, so that the drift never uncovers an edge.
    const auto& slots = skin().getRenderSlots();
    // 848 is 800 plus 6 %, the margin that stops the drift from uncovering an edge.
    EXPECT_TRUE (
        std::any_of (slots.begin(), slots.end(), [] (auto& slot) { return slot.image.getWidth() == 848; }));
    EXPECT_NE (first.getPixelAt (0, 0), juce::Colour (Theme::background)) << "the corner is covered";
    ComponentRender::writePng (first, "skin-synthwave-animated-0.35");
}

TEST_F (SkinBackgroundTest, AnimatedFramesDependOnlyOnTheClockOpacityAndScale)
{
    // The DnB overlay keeps its colour field between frames, and each frame draws it anew
    // from the field; whatever was painted before, a frame must equal the same frame painted
    // by a skin that starts afresh.
    Theme::applyTheme (Theme::drumAndBass);
    skin().setBackground (SkinBackground::themeDefault, {}, 0.35f);
    skin().setAnimate (true);
    SkinnedWindow window (480, 270);

    double now = 0.0;
    skin().setClock ([&now] { return now; });

    struct Frame
    {
        double time;
        float opacity, scale;
    };
    // Each frame comes at least 1/30 s after the previous one or at another opacity, so the
    // field is drawn anew (it is held for 1/30 s otherwise); one goes back in time.
    const Frame frames[] {{100.0, 0.35f, 1.0f}, {100.05, 0.35f, 2.0f}, {100.05, 0.6f, 2.0f},
                          {100.3, 0.6f, 1.0f},  {100.0, 0.6f, 1.0f},   {105.6, 0.35f, 1.0f},
                          {105.65, 1.0f, 1.5f}};

    // Each frame sets the clock and the opacity before painting, so a frame depends only on its
    // own entry.
    const auto paintFrame = [&] (const Frame& frame)
    {
        now = frame.time;
        skin().setOpacity (frame.opacity);
        return ComponentRender::paint (window.root, frame.scale);
    };

    std::vector<juce::Image> continued;
    for (const auto& frame : frames)
        continued.push_back (paintFrame (frame));

    for (size_t i = 0; i < std::size (frames); ++i)
    {
        // Dropping both the skin's renders and the animations' kept field makes each fresh paint
        // start with nothing from earlier frames.
        skin().releaseResources();
        SkinAnimations::releaseResources();
        const auto fresh = paintFrame (frames[i]);
        EXPECT_TRUE (PixelProbes::sameImages (continued[i], fresh)) << "frame " << i;
    }

    // Frames 3 and 4 share opacity and scale and differ only in time, so the difference has to
    // come from the clock.
    EXPECT_FALSE (PixelProbes::sameImages (continued[3], continued[4])) << "the clock moves the picture";
    // The fixture's destructor does not touch the clock, so this line clears it so that later
    // tests do not read the local now.
    skin().setClock ({});
}
