#include "ui/shell/PanelDivider.h"

#include "ui/look/Theme.h"

namespace
{
constexpr juce::uint8 activeAlpha = 115;

// The pointer's x on screen in logical pixels. The framework reports screen positions
// already divided by the desktop's global scale, so no further scaling applies.
float screenX (const juce::MouseEvent& e)
{
    return e.eventComponent != nullptr ? e.eventComponent->localPointToGlobal (e.position).x : e.position.x;
}
} // namespace

PanelDivider::~PanelDivider() = default;

void PanelDivider::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PanelDivider::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PanelDivider::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    lastX = screenX (e);
    if (onDragStart)
        onDragStart();
    repaint();
}

void PanelDivider::mouseDrag (const juce::MouseEvent& e)
{
    const auto x = screenX (e);

    // The editor lays itself out again, which moves this divider: no repaint here.
    if (onDrag)
        onDrag (lastX - x);

    lastX = x;
}

void PanelDivider::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    repaint();
}

void PanelDivider::paint (juce::Graphics& g)
{
    if (getHeight() <= 0)
        return;

    g.setColour (hovered || dragging ? juce::Colour (Theme::primaryTrace).withAlpha (activeAlpha)
                                     : juce::Colour (Theme::outline));
    g.fillRect (getWidth() / 2, 0, 1, getHeight());
}
