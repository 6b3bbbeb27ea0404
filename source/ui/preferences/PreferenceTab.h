#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

/** Base of the preference pages: the three operations the panel drives on every page, the
    shared painting of the pages' rounded section boxes, and the row-layout helpers all pages
    use. Pages set their controls without notification when they are built and install their
    handlers only afterwards, so building a page changes nothing. Message thread. */
class PreferenceTab : public juce::Component
{
public:
    PreferenceTab() = default;
    ~PreferenceTab() override = default;

    /** Re-colours the page's labels, buttons and boxes from the current theme and text scale. */
    virtual void applyThemeColours() {}

    /** "Cancel": the page lets go of any edit still under way (an open colour selector or file
        dialog, a key capture, a slider drag), so that nothing it still delivers lands after the
        panel has put back what it captured at opening. The page keeps no values of its own to
        put back: the panel does that for every page in one step. */
    virtual void revertChanges() {}

    /** "Save": the page ends an edit still under way as if it had been let go of now (a slider
        drag stores what the window shows, a host gesture it began ends) and lets go of it, so
        that nothing it still delivers lands after the panel saved and closed. */
    virtual void commitChanges() {}

    /** Applies the page's defaults and stores those its settings hold at once ("Reset"). */
    virtual void resetToDefaults() {}

    /** Fills each section box in the outline colour at low alpha and outlines it. */
    void paint (juce::Graphics& g) override;

    /** The section outlines `paint` draws, as the last layout recorded them. */
    const std::vector<juce::Rectangle<int>>& getSectionBoxes() const noexcept { return sectionBoxes; }

    /** Repaints the window `component` is in: its top-level component and every component
        in it, each by its own repaint (views that cache their drawing redraw only so). */
    static void repaintWindowOf (juce::Component& component);

protected:
    /** The section outlines; pages clear it at the start of `resized`. */
    std::vector<juce::Rectangle<int>> sectionBoxes;

    /** Cuts min(contentHeight + 16, area height) from the top of `area`, records it as a
        section box and returns it inset by 8 on every side. */
    juce::Rectangle<int> addSectionBox (juce::Rectangle<int>& area, int contentHeight);

    /** Records `box` as a section box and returns it inset by 8. */
    juce::Rectangle<int> addSectionBoxAt (juce::Rectangle<int> box);

    /** Cuts a row of min(30, area height) from the top of `area`: the label gets
        `labelWidth` × the text scale (to the nearest pixel, at most the row) on the left,
        the control the rest. */
    static void layoutRow (juce::Rectangle<int>& area, juce::Component& label, juce::Component& control,
                           int labelWidth);

    /** A label and its control: one row of a page. */
    using Row = std::pair<juce::Component*, juce::Component*>;

    /** Lays `rows` out from the top of `area` as `layoutRow` does, `rowGap` apart. */
    static void layoutRows (juce::Rectangle<int>& area, std::initializer_list<Row> rows, int labelWidth);

    /** Cuts min(amount, area height) from the top of `area` (rows and gaps of a short page
        shrink to nothing instead of overlapping). */
    static juce::Rectangle<int> cutTop (juce::Rectangle<int>& area, int amount);

    /** Text and arrow in `text`, background `background`, no outline; repaints. */
    static void styleComboBox (juce::ComboBox& box, juce::Colour text, juce::Colour background);

    /** A row label (centred right) or a section heading (centred left), in the page font
        (14 × the text scale, bold for headings) and the theme's colours. */
    static void styleRowLabel (juce::Label& label);
    static void styleHeading (juce::Label& heading);

    /** Sets the text of a row label (centred right) or a section heading (centred left). A row
        label's control announces the same text as its title (screen readers read it; the
        label beside it is only drawn). */
    static void setRowLabel (juce::Label& label, const juce::String& text, juce::Component& control);
    static void setHeading (juce::Label& heading, const juce::String& text);

    /** Value box of a slider: text bright, background surface, no outline; repaints. */
    static void styleSliderBox (juce::Slider& slider);

    /** Calls `callback` with the arguments when it is bound. */
    template <typename Callback, typename... Args>
    static void notify (const Callback& callback, Args&&... args)
    {
        if (callback)
            callback (std::forward<Args> (args)...);
    }

    /** The row height and the gap between rows of every page. */
    static constexpr int rowHeight = 30;
    static constexpr int rowGap = 4;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferenceTab)
};
