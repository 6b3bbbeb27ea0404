/*
 * Checks the two test helpers: TemporaryHome places the user application-data folder under its own
 * path, and AllocationCounter counts each heap allocation made after it is created.
 */
#include "AllocationCounter.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

TEST (TestEnvironment, TemporaryHomeRedirectsUserFolders)
{
    TemporaryHome home;
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    EXPECT_TRUE (appData.isAChildOf (home.path()));
}

TEST (TestEnvironment, AllocationCounterSeesHeapAllocations)
{
    AllocationCounter counter;
    auto p = std::make_unique<int> (3);
    EXPECT_EQ (counter.count(), 1u);
}
