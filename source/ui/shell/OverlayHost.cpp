#include "ui/shell/OverlayHost.h"

#include "ui/shell/PanelBackdrop.h"

namespace
{
constexpr OverlayKind panelOrder[] {OverlayKind::preferences, OverlayKind::calibration, OverlayKind::about};
} // namespace

OverlayHost::OverlayHost (juce::Component& parentToUse, std::function<void()> relayoutFunction)
    : parent (parentToUse), relayout (std::move (relayoutFunction))
{
}

OverlayHost::~OverlayHost()
{
    // Overlays go before their backdrops, so nothing is left above an empty layer.
    for (auto& s : slots)
        s.overlay.reset();
    for (auto& s : slots)
        s.backdrop.reset();
}

void OverlayHost::define (OverlayKind kind, Kind description)
{
    slot (kind).kind = std::move (description);
}

juce::Component* OverlayHost::get (OverlayKind kind) const noexcept
{
    return slot (kind).overlay.get();
}

bool OverlayHost::isAnyHeld() const noexcept
{
    return std::any_of (slots.begin(), slots.end(), [] (const Slot& s) { return s.overlay != nullptr; });
}

PanelBackdrop* OverlayHost::getBackdrop() const noexcept
{
    for (const auto& s : slots)
        if (s.backdrop != nullptr)
            return s.backdrop.get();
    return nullptr;
}

//==============================================================================
void OverlayHost::toggle (OverlayKind kind)
{
    if (isPanel (kind))
        dismissOtherPanels (kind);

    // Held also while closed and not yet deleted: the action then closes again, it never
    // opens a second one beside the first.
    if (isHeld (kind))
    {
        dismiss (kind);
        return;
    }

    open (kind);
}

void OverlayHost::dismissOtherPanels (OverlayKind kind)
{
    for (auto other : panelOrder)
        if (other != kind && isHeld (other))
            dismiss (other);
}

void OverlayHost::dismiss (OverlayKind kind)
{
    auto* overlay = get (kind);
    if (overlay == nullptr)
        return;

    if (const auto& dismissFunction = slot (kind).kind.dismiss)
        dismissFunction (*overlay);
    else
        close (kind);
}

void OverlayHost::open (OverlayKind kind)
{
    auto& s = slot (kind);
    if (!s.kind.create)
        return;

    auto overlay = s.kind.create();
    if (overlay == nullptr)
        return;

    s.overlay = std::move (overlay);

    if (isPanel (kind))
        showBackdropFor (kind);

    parent.addAndMakeVisible (*s.overlay);
    if (!isPanel (kind))
        s.overlay->toFront (false);

    if (relayout)
        relayout();

    // The overlay may have been closed by the relayout or by its own first moves.
    if (s.kind.onShown && s.overlay != nullptr)
        s.kind.onShown (*s.overlay);
}

void OverlayHost::showBackdropFor (OverlayKind kind)
{
    // One backdrop at a time: a closed panel's backdrop still waiting for its deletion goes now
    // (its message then finds nothing of its own to delete).
    for (auto& s : slots)
        s.backdrop.reset();

    auto& backdrop = slot (kind).backdrop;
    backdrop = makePanelBackdrop();
    backdrop->onClick = [this, kind] { dismiss (kind); };
    parent.addAndMakeVisible (*backdrop);
}

//==============================================================================
void OverlayHost::close (OverlayKind kind)
{
    auto& s = slot (kind);

    if (s.overlay != nullptr)
        s.overlay->setVisible (false);
    if (s.backdrop != nullptr)
        s.backdrop->setVisible (false);

    ClosedOverlay closed {kind, s.overlay.get(), s.backdrop.get()};

    // Never deleted here: the close usually runs inside a callback of the overlay or its
    // backdrop, which must return first.
    juce::MessageManager::callAsync (
        [host = juce::WeakReference<OverlayHost> (this), closed]
        {
            if (host != nullptr)
                host->deleteClosed (closed);
        });
}

void OverlayHost::deleteClosed (const ClosedOverlay& closed)
{
    auto& s = slot (closed.kind);

    // A safe pointer turns null when its object is deleted, so it never equals an object
    // created later at the same address.
    const auto deleteOverlay = closed.overlay != nullptr && closed.overlay.getComponent() == s.overlay.get();
    const auto deleteBackdrop =
        closed.backdrop != nullptr &&
        closed.backdrop.getComponent() == static_cast<juce::Component*> (s.backdrop.get());

    if (deleteOverlay)
        s.overlay.reset();
    if (deleteBackdrop)
        s.backdrop.reset();

    if (deleteOverlay && s.kind.onDeleted)
        s.kind.onDeleted();
}

void OverlayHost::deleteNow (OverlayKind kind)
{
    auto& s = slot (kind);
    const auto held = s.overlay != nullptr;

    s.overlay.reset();
    s.backdrop.reset();

    if (held && s.kind.onDeleted)
        s.kind.onDeleted();
}

//==============================================================================
void OverlayHost::layout (juce::Rectangle<int> bounds)
{
    for (auto& s : slots)
    {
        if (s.backdrop != nullptr)
            s.backdrop->setBounds (bounds);
        if (s.overlay != nullptr)
            s.overlay->setBounds (s.kind.bounds ? s.kind.bounds (bounds) : bounds);
    }
}
