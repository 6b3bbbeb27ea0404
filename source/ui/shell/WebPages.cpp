/*
 * Builds the site's HTTPS URLs by joining the build-configured host with fixed paths, so changing
 * the host moves every page at once.
 */
#include "ui/shell/WebPages.h"

#include "OnlineServicesConfig.h"

namespace
{
juce::URL page (const char* path)
{
    return juce::URL ("https://" + WebPages::siteHost() + path);
}
} // namespace

juce::String WebPages::siteHost()
{
    return TESSARIN_UPDATE_HOST;
}

juce::URL WebPages::siteRoot()
{
    return page ("/");
}

juce::URL WebPages::downloadPage()
{
    return page ("/plugins/tessarin.html#download");
}

juce::URL WebPages::manualPage()
{
    return page ("/documentation.html");
}
