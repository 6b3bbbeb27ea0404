#include "ui/look/SoftwareRendererAccess.h"

#if TESSARIN_RENDERER_INTERNALS

namespace
{
/** A pointer to the renderer's protected state stack, formed through this derived class, may
    be applied to any software renderer. Never instantiated. */
struct StateStack : public juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareRendererAccess::State* of (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        auto stackMember = &StateStack::stack;
        return (renderer.*stackMember).operator->();
    }
};
} // namespace

SoftwareRendererAccess::State* SoftwareRendererAccess::stateOf (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer == nullptr ? nullptr : StateStack::of (*renderer);
}
#endif
