#include "Gallery.h"

namespace Gallery
{
// A function-local static, so registrations made during static initialisation find it already
// constructed.
std::vector<Render>& registry()
{
    static std::vector<Render> renders;
    return renders;
}
} // namespace Gallery
