#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class PanelBackdrop;

/** The overlays the editor can show over its content: three panels (one at a time, each on a
    backdrop that dismisses it when clicked) and the mini-game (no backdrop, brought to the
    front, independent of the panels). */
enum class OverlayKind
{
    preferences,
    calibration,
    about,
    game
};

/** Owns the editor's overlays and their lifecycle: create one of a kind, show it over a fresh
    `PanelBackdrop` in the parent, close it (hidden at once, deleted later from the message
    loop, never inside the callback that closed it), and lay it out. What each kind is — how it
    is built and wired, how it closes itself, where it sits — the owner supplies as a `Kind`;
    the host knows only `juce::Component`s.

    A closed overlay is deleted through identities that cannot be reused: a deletion message
    holds safe pointers to the panel and backdrop it closed, so an overlay opened before the
    message runs (even one the allocator placed at the closed one's address) is left alone,
    and a message that arrives after the host is gone does nothing.

    Message thread only.
*/
class OverlayHost
{
public:
    /** How one kind of overlay is made and behaves. */
    struct Kind
    {
        /** Builds the overlay and binds its callbacks; its own close action should end in
            `OverlayHost::close` for this kind. Empty, or a null result: nothing opens. */
        std::function<std::unique_ptr<juce::Component>()> create;

        /** How the open overlay closes itself (the settings panel cancels its pages, the others
            call their close callback). Empty: `close` for this kind. */
        std::function<void (juce::Component&)> dismiss;

        /** The overlay's place, given the parent's content bounds. Empty: all of them. */
        std::function<juce::Rectangle<int> (juce::Rectangle<int>)> bounds;

        /** After the overlay was shown and laid out (the about panel and the game take the
            keyboard focus). */
        std::function<void (juce::Component&)> onShown;

        /** After a closed overlay of this kind was deleted (the game gives the focus back). */
        std::function<void()> onDeleted;
    };

    /** What a close posts for later deletion: the kind and the objects it closed. */
    struct ClosedOverlay
    {
        OverlayKind kind;
        juce::Component::SafePointer<juce::Component> overlay;
        juce::Component::SafePointer<juce::Component> backdrop;
    };

    /** `parent` receives the overlays as children and must outlive the host; `relayout` lays
        the window out again (it should end in `layout`). */
    OverlayHost (juce::Component& parent, std::function<void()> relayout);

    /** Deletes whatever the host still holds; posted deletions then do nothing. */
    ~OverlayHost();

    /** Describes a kind; replaces an earlier description (not an overlay already held). */
    void define (OverlayKind kind, Kind description);
    const Kind& getDefinition (OverlayKind kind) const noexcept { return slot (kind).kind; }

    /** The open-or-close action of a kind. A panel first dismisses the other panels (in the
        order preferences, calibration, about); when this kind is held (open, or closed and not
        yet deleted) it is dismissed and nothing opens. Otherwise the overlay is created, shown
        (a panel over a new backdrop that replaces any earlier one), laid out, then `onShown`. */
    void toggle (OverlayKind kind);

    /** The held overlay's own way of closing (`Kind::dismiss`); nothing when none is held. */
    void dismiss (OverlayKind kind);

    /** Hides the held overlay of the kind (and a panel's backdrop) and posts their deletion.
        The overlay stays held until the message runs. */
    void close (OverlayKind kind);

    /** The deletion message's work: deletes the closed overlay and backdrop when the host still
        holds exactly those; a replacement, or something already deleted, is left alone. */
    void deleteClosed (const ClosedOverlay& closed);

    /** Deletes the held overlay of the kind at once (with its backdrop), then `onDeleted`.
        Never call it from inside the overlay's own callbacks. */
    void deleteNow (OverlayKind kind);

    /** Places the backdrop over `bounds` and each held overlay where its kind says. */
    void layout (juce::Rectangle<int> bounds);

    /** The held overlay of a kind (open, or closed and not yet deleted), or null. */
    juce::Component* get (OverlayKind kind) const noexcept;
    bool isHeld (OverlayKind kind) const noexcept { return get (kind) != nullptr; }

    /** True while any overlay of any kind is held (the snapshot waits for none). */
    bool isAnyHeld() const noexcept;

    /** The backdrop held for a panel, or null. */
    PanelBackdrop* getBackdrop() const noexcept;

private:
    static constexpr size_t numKinds = 4;

    struct Slot
    {
        Kind kind;
        std::unique_ptr<juce::Component> overlay;
        std::unique_ptr<PanelBackdrop> backdrop;
    };

    static bool isPanel (OverlayKind kind) noexcept { return kind != OverlayKind::game; }
    Slot& slot (OverlayKind kind) noexcept { return slots[(size_t) kind]; }
    const Slot& slot (OverlayKind kind) const noexcept { return slots[(size_t) kind]; }
    void dismissOtherPanels (OverlayKind kind);
    void open (OverlayKind kind);
    void showBackdropFor (OverlayKind kind);

    juce::Component& parent;
    std::function<void()> relayout;
    std::array<Slot, numKinds> slots;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OverlayHost)
    JUCE_DECLARE_NON_COPYABLE (OverlayHost)
};
