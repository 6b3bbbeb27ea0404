#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <typeinfo>
#include <vector>

/** Controls of a component tree found as a user, or a screen reader, finds them: by the title
    a control announces, or by the text a label shows. Pages keep their controls to
    themselves; tests reach them so. A search that finds none or several throws, which the test
    reports as a failure naming what was looked for. Message thread. */
namespace FindControl
{
/** Every component of type T in `root` (root included, depth first) that `matches` accepts. */
template <typename T, typename Match> std::vector<T*> all (juce::Component& root, Match&& matches)
{
    std::vector<T*> found;
    if (auto* c = dynamic_cast<T*> (&root); c != nullptr && matches (*c))
        found.push_back (c);
    for (auto* child : root.getChildren())
        for (auto* c : all<T> (*child, matches))
            found.push_back (c);
    return found;
}

/** The one component of type T titled `title` in `root`. */
template <typename T = juce::Component> T& titled (juce::Component& root, const juce::String& title)
{
    const auto found = all<T> (root, [&title] (const T& c) { return c.getTitle() == title; });
    if (found.size() != 1)
        throw std::runtime_error ((juce::String (found.empty() ? "no" : "more than one") +
                                   " control titled \"" + title + "\" in " + root.getName() + " (" +
                                   typeid (root).name() + ")")
                                      .toStdString());
    return *found.front();
}

/** The one label showing `text` in `root`; the labels inside combo boxes and sliders, which
    show their values, do not count. */
inline juce::Label& label (juce::Component& root, const juce::String& text)
{
    const auto found = all<juce::Label> (root,
                                         [&text] (const juce::Label& l)
                                         {
                                             auto* parent = l.getParentComponent();
                                             return l.getText() == text &&
                                                    dynamic_cast<juce::ComboBox*> (parent) == nullptr &&
                                                    dynamic_cast<juce::Slider*> (parent) == nullptr;
                                         });
    if (found.size() != 1)
        throw std::runtime_error ((juce::String (found.empty() ? "no" : "more than one") + " label \"" +
                                   text + "\" in " + typeid (root).name())
                                      .toStdString());
    return *found.front();
}

/** Shorthands for the controls pages use. */
inline juce::ComboBox& comboBox (juce::Component& root, const juce::String& title)
{
    return titled<juce::ComboBox> (root, title);
}
inline juce::Slider& slider (juce::Component& root, const juce::String& title)
{
    return titled<juce::Slider> (root, title);
}
inline juce::Button& button (juce::Component& root, const juce::String& title)
{
    return titled<juce::Button> (root, title);
}
} // namespace FindControl
