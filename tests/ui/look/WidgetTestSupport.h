#pragma once

#include "ComponentRender.h"
#include "PixelProbes.h"
#include "RepaintCounter.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Shared pieces of the widget tests: black SVG icons like the product's, a sheet that lays
    out one widget per state for the PNGs, and pixel checks. */
namespace WidgetTestSupport
{
/** A filled square over the whole view box: its pixels show exactly where an icon lands. */
inline const char* squareIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                R"(<rect x="0" y="0" width="10" height="10" fill="#000000"/></svg>)";

/** A speaker, as the footer's output pills carry. */
inline const char* speakerIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
                                 R"(<path d="M1 4h3l4-3v10l-4-3H1z" fill="#000000"/></svg>)";

/** A crossed-out speaker, the off-state companion of `speakerIcon`. */
inline const char* mutedIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
                               R"(<path d="M1 4h3l4-3v10l-4-3H1z" fill="#000000"/>)"
                               R"(<path d="M9 4l3 4M12 4l-3 4" stroke="#000000" stroke-width="1"/></svg>)";

/** Three strokes, like the view pill's waterfall icon. */
inline const char* stripesIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
    R"(<path d="M2 3h8M2 6h8M2 9h8" stroke="#000000" stroke-width="1.5"/></svg>)";

/** Holds widgets in rows; each row is one list of (widget, width). Paints nothing itself
    (the render helper fills the theme background behind it) unless `skinned` is set: then
    it paints the skin picture behind the widgets, as the editor's bars do. */
class Sheet : public juce::Component
{
public:
    static constexpr int margin = 8;

    bool skinned = false;

    void paint (juce::Graphics& g) override
    {
        if (skinned)
            SkinBackground::paintBehind (g, *this);
    }

    // Text renders in the embedded typeface only while the product's look is installed.
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();

    template <typename WidgetType, typename... Args> WidgetType& add (int row, int width, Args&&... args)
    {
        auto widget = std::make_unique<WidgetType> (std::forward<Args> (args)...);
        auto& ref = *widget;
        addAndMakeVisible (ref);
        if ((int) rows.size() <= row)
            rows.resize ((size_t) row + 1);
        rows[(size_t) row].push_back ({&ref, width});
        owned.push_back (std::move (widget));
        return ref;
    }

    /** Places every widget and sizes the sheet around them. */
    void layout (int rowHeight)
    {
        int y = margin, widest = 0;
        for (auto& row : rows)
        {
            int x = margin;
            for (auto& cell : row)
            {
                cell.widget->setBounds (x, y, cell.width, rowHeight);
                x += cell.width + margin;
            }
            widest = juce::jmax (widest, x);
            y += rowHeight + margin;
        }
        setSize (widest, y);
    }

private:
    struct Cell
    {
        juce::Component* widget;
        int width;
    };
    std::vector<std::vector<Cell>> rows;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

using PixelProbes::describe;
using PixelProbes::pixel;

/** True when every channel differs by at most `tolerance`. */
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance &&
           std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

using ::RepaintCounter;

/** Shows a picture behind the editor for the scope (a striped PNG of its own, still), so
    widget fills are dimmed; puts the shared background's settings back afterwards. */
class ScopedStripedSkinPicture
{
public:
    ScopedStripedSkinPicture()
    {
        juce::Image picture (juce::Image::RGB, 64, 64, true);
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colours::darkorange);
            g.setColour (juce::Colours::teal);
            for (int x = -64; x < 64; x += 12)
                g.drawLine ((float) x, 64.0f, (float) x + 64.0f, 0.0f, 5.0f);
        }

        folder.createDirectory();
        const auto file = folder.getChildFile ("stripes.png");
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
        stream.flush();

        skin().setBackground (SkinBackground::imageFile, file, 0.8f);
        skin().setAnimate (false);
    }

    ~ScopedStripedSkinPicture()
    {
        skin().setBackground (saved.mode, juce::File (saved.path), saved.opacity);
        skin().setAnimate (saved.animate);
        skin().releaseResources();
        folder.deleteRecursively();
    }

private:
    static SkinBackground& skin() { return SkinBackground::instance(); }

    struct Settings
    {
        int mode;
        juce::String path;
        float opacity;
        bool animate;
    };

    Settings saved {skin().getMode(), skin().getPath(), skin().getOpacity(), skin().getAnimate()};
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tessarin-widgets-" + juce::Uuid().toString());
};
} // namespace WidgetTestSupport
