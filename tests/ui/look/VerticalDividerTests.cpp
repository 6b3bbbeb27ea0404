/*
 * Renders a VerticalDivider at 1x and 2x and checks every pixel. Only the centre column of a
 * 9-wide divider, from 8 pixels below the top to 8 above the bottom, takes the light theme's
 * outline colour. The divider also lets mouse clicks through to what lies below.
 */
#include "ComponentRender.h"
#include "ScopedThemeState.h"
#include "ui/look/Theme.h"
#include "ui/look/VerticalDivider.h"

#include <gtest/gtest.h>

TEST (VerticalDivider, DrawsOneOutlinePixelColumnInsideItsInsets)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::light);
    const auto outline = juce::Colour (Theme::outline);

    VerticalDivider divider;
    bool self = true, children = true;
    divider.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks reach what lies below";

    divider.setSize (9, 40);
    for (auto scale : {1, 2})
    {
        const auto image = ComponentRender::paint (divider, (float) scale);
        for (int y = 0; y < 40 * scale; ++y)
            for (int x = 0; x < 9 * scale; ++x)
            {
                // x / scale == 4 is the middle of 9 logical columns. At scale 2 that covers device
                // columns 8 and 9 and rows 16 to 63 of 80.
                const auto inLine = x / scale == 4 && y >= 8 * scale && y < 32 * scale;
                ASSERT_EQ (image.getPixelAt (x, y) == outline, inLine)
                    << x << ", " << y << " at scale " << scale;
            }
    }

    // 8 + 8 leaves nothing of a 10-pixel height.
    divider.setSize (9, 10);
    const auto image = ComponentRender::paint (divider);
    for (int y = 0; y < 10; ++y)
        EXPECT_NE (image.getPixelAt (4, y), outline) << y;
}
