#include "ui/preferences/ColourSwatch.h"

#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

namespace
{
juce::Component* findContentRootAncestor (juce::Component& component)
{
    for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (c->getComponentID() == SkinBackground::contentRootId)
            return c;
    return nullptr;
}
} // namespace

ColourSwatch::ColourSwatch() = default;

ColourSwatch::~ColourSwatch()
{
    closeSelector();
}

void ColourSwatch::mouseDown (const juce::MouseEvent&)
{
    closeSelector();

    auto content = std::make_unique<juce::ColourSelector> (selectorFlags, 4);
    // Without an alpha section the selector holds the colour opaque. No change message comes of
    // it: the swatch listens only from the next line on.
    content->setCurrentColour (colour, juce::dontSendNotification);
    content->setSize (selectorWidth, selectorHeight);
    content->addChangeListener (this);
    selector = content.get();

    auto* root = findContentRootAncestor (*this);
    const auto area = root != nullptr ? root->getLocalArea (this, getLocalBounds()) : getScreenBounds();
    callOut = &juce::CallOutBox::launchAsynchronously (std::move (content), area, root);
    watch.start();
}

void ColourSwatch::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* picked = dynamic_cast<juce::ColourSelector*> (source);
    if (picked == nullptr)
        return;

    // Messages arrive asynchronously and may merge: the selector's colour now is the one to take.
    colour = picked->getCurrentColour().withAlpha ((juce::uint8) 0xff);
    if (onColourChanged)
        onColourChanged (colour);
    repaint();
}

void ColourSwatch::closeSelector()
{
    watch.stop();

    if (auto* open = selector.getComponent())
        open->removeChangeListener (this);
    selector = nullptr;

    // As the box's own dismissal does, but at once: it is hidden now and deleted (with the
    // selector it owns) when the modal manager next runs.
    if (auto* box = callOut.getComponent())
    {
        box->exitModalState (0);
        box->setVisible (false);
    }
    callOut = nullptr;
}

void ColourSwatch::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) std::max (0, getWidth() - 2),
                                    (float) std::max (0, getHeight() - 2));
    g.setColour (colour);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (Theme::swatchOutline));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
}

//==============================================================================
ColourSwatch::AncestorWatch::AncestorWatch (ColourSwatch& ownerToUse) : owner (ownerToUse) {}

ColourSwatch::AncestorWatch::~AncestorWatch()
{
    stop();
}

void ColourSwatch::AncestorWatch::start()
{
    stop();
    for (juce::Component* c = &owner; c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        watched.emplace_back (c);
    }
}

void ColourSwatch::AncestorWatch::stop()
{
    for (auto& c : watched)
        if (auto* component = c.getComponent())
            component->removeComponentListener (this);
    watched.clear();
}

void ColourSwatch::AncestorWatch::componentVisibilityChanged (juce::Component& component)
{
    if (!component.isVisible())
        owner.closeSelector();
}

void ColourSwatch::AncestorWatch::componentParentHierarchyChanged (juce::Component&)
{
    // Taken out of (or moved within) the tree it was opened in: the arrow would point at
    // nothing.
    owner.closeSelector();
}

void ColourSwatch::AncestorWatch::componentBeingDeleted (juce::Component&)
{
    owner.closeSelector();
}
