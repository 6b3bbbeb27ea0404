#include "ContactSheet.h"
#include "Gallery.h"
#include "OfflineHome.h"
#include "ScopedThemeState.h"
#include "ui/look/FastPaths.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iostream>
#include <map>

// Runs every registered render (or those whose "area/name" contains the filter), writes the
// pictures as PNG under the output folder and one contact sheet per area.
//   TessarinGallery [--out FOLDER] [--filter TEXT] [--list] [--fast-paths off]
// With --fast-paths off everything is drawn through the framework alone, so that two galleries
// show the product's own drawing loops beside the framework's.

namespace
{
/** Writes a render's pictures to "<out>/<area>/<name>-<variant>.png" and adds them to the
    area's sheet. */
class FileShots : public Gallery::Shots
{
public:
    FileShots (const juce::File& areaFolder, const juce::String& renderName, ContactSheet& sheetToFill)
        : folder (areaFolder), name (renderName), sheet (sheetToFill)
    {
    }

    void add (const juce::String& variant, const juce::Image& image) override
    {
        const auto fileName = ComponentRender::legalFileName (joinName (name, variant));
        const auto file = folder.getChildFile (fileName + ".png");
        file.deleteFile();
        if (!image.isValid())
        {
            std::cerr << "  " << fileName << ": no picture\n";
            ++failures;
            return;
        }
        juce::FileOutputStream stream (file);
        if (!stream.openedOk() || !juce::PNGImageFormat().writeImageToStream (image, stream))
        {
            std::cerr << "  " << fileName << ": cannot write " << file.getFullPathName() << "\n";
            ++failures;
            return;
        }
        sheet.add (fileName, image);
        ++written;
    }

    int written = 0, failures = 0;

private:
    juce::File folder;
    juce::String name;
    ContactSheet& sheet;
};

bool writeImage (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

int run (const juce::File& out, const juce::String& filter, bool listOnly)
{
    auto renders = Gallery::registry();
    std::sort (renders.begin(), renders.end(),
               [] (const auto& a, const auto& b)
               {
                   return std::make_pair (juce::String (a.area), juce::String (a.name)) <
                          std::make_pair (juce::String (b.area), juce::String (b.name));
               });

    std::map<juce::String, ContactSheet> sheets;
    int pictures = 0, failures = 0;
    for (const auto& render : renders)
    {
        const auto id = juce::String (render.area) + "/" + render.name;
        if (filter.isNotEmpty() && !id.containsIgnoreCase (filter))
            continue;
        if (listOnly)
        {
            std::cout << id << "\n";
            continue;
        }

        const auto folder = out.getChildFile (render.area);
        folder.createDirectory();
        FileShots shots (folder, render.name, sheets[render.area]);
        {
            // A home of its own: what one render's editor stores (a chosen FFT size, a meter
            // column) never shows up in the next render's picture.
            OfflineHome renderHome;
            ScopedThemeState restoreTheme;
            render.function (shots);
        }
        std::cout << id << ": " << shots.written << " pictures\n";
        pictures += shots.written;
        failures += shots.failures;
    }

    for (const auto& [area, sheet] : sheets)
        if (!sheet.isEmpty())
        {
            const auto file = out.getChildFile (area + ".png");
            if (writeImage (sheet.render (area), file))
                std::cout << "contact sheet " << file.getFullPathName() << "\n";
            else
                ++failures;
        }

    if (!listOnly)
        std::cout << pictures << " pictures in " << out.getFullPathName() << "\n";
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The renders build editors and panels that read and write settings: never the user's (each
    // render gets a home of its own as well).
    OfflineHome home;

    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("gallery");
    juce::String filter;
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--out" && i + 1 < argc)
            out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (arg == "--filter" && i + 1 < argc)
            filter = argv[++i];
        else if (arg == "--list")
            listOnly = true;
        else if (arg == "--fast-paths" && i + 1 < argc && juce::String (argv[i + 1]) == "off")
        {
            FastPaths::set (FastPaths::all, false);
            ++i;
        }
        else
        {
            std::cerr
                << "usage: TessarinGallery [--out FOLDER] [--filter TEXT] [--list] [--fast-paths off]\n";
            return 2;
        }
    }

    if (!listOnly && !out.createDirectory())
    {
        std::cerr << "cannot create " << out.getFullPathName() << "\n";
        return 1;
    }
    return run (out, filter, listOnly);
}
