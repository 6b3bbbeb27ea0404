#pragma once

#include <juce_core/juce_core.h>

/** The maker's web pages that the help menu and the about panel open, all over HTTPS on the
    host the build names (`TESSARIN_UPDATE_HOST`, the site that also serves the update
    document). Any thread. */
namespace WebPages
{
/** The site's host name, as the about panel's link shows it. */
juce::String siteHost();

/** The site root. */
juce::URL siteRoot();

/** The download section of the product's page. */
juce::URL downloadPage();

/** The documentation page. */
juce::URL manualPage();
} // namespace WebPages
