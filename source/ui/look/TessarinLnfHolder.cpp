#include "ui/look/TessarinLnfHolder.h"

TessarinLnfHolder::TessarinLnfHolder()
{
    lookAndFeel.applyThemeColours();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // The framework caches typefaces by font name and style and does not forget them when
    // the default look and feel changes; drop what was resolved without the embedded faces.
    juce::Typeface::clearTypefaceCache();
}

TessarinLnfHolder::~TessarinLnfHolder()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

std::shared_ptr<TessarinLnfHolder> getSharedLnfHolder()
{
    struct SharedSlot
    {
        juce::SpinLock lock;
        std::weak_ptr<TessarinLnfHolder> holder;
    };
    static SharedSlot slot;

    const juce::SpinLock::ScopedLockType scopedLock (slot.lock);

    if (auto living = slot.holder.lock())
        return living;

    auto created = std::make_shared<TessarinLnfHolder>();
    slot.holder = created;
    return created;
}
