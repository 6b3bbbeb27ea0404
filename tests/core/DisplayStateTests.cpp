/*
 * Checks that makeDefaultDisplayState builds a flat tree holding 28 typed properties in a fixed
 * order, that each call gives a fresh tree, and that the tree survives conversion to XML and back
 * without losing content or types.
 */
#include "core/DisplayStateIds.h"

#include <gtest/gtest.h>

TEST (DisplayState, DefaultTreeHasTwentyEightPropertiesInOrderAndNoChildren)
{
    const auto tree = makeDefaultDisplayState();
    EXPECT_EQ (tree.getType(), DisplayStateIds::type);
    EXPECT_EQ (tree.getNumChildren(), 0);
    ASSERT_EQ (tree.getNumProperties(), 28);

    const char* expectedOrder[] = {
        "channelMode",      "viewMode",        "vScale",           "timeDivision",   "timeOffset",
        "scopeSync",        "scopeFreeWindow", "spectralColoring", "primaryVisible", "secondaryVisible",
        "ghostVisible",     "infinitePeak",    "wtfFftIndex",      "wtfScrollSpeed", "wtfReassign",
        "wtfColorScheme",   "fftOrder",        "overlapFactor",    "curveDecay",     "slope",
        "smoothing",        "refPanelVisible", "refFilePath",      "refLoopStart",   "refLoopEnd",
        "refMatchLoudness", "refTrimDb",       "refSource"};
    // Index i pairs the tree's property order with the array, so a reordered or renamed property
    // fails at its own index.
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ (tree.getPropertyName (i).toString(), expectedOrder[i]) << "at index " << i;

    EXPECT_TRUE (tree.isEquivalentTo (makeDefaultDisplayState()));
    // isEquivalentTo compares contents, while the inequality compares tree identity, so two
    // equal-looking calls must still not share one tree.
    EXPECT_NE (tree, makeDefaultDisplayState()) << "each call must return a fresh tree";
}

TEST (DisplayState, DefaultValuesKeepTheirTypes)
{
    const auto tree = makeDefaultDisplayState();
    using namespace DisplayStateIds;

    // Type checks matter because a value read back as the wrong type would change how it converts.
    EXPECT_TRUE (tree[channelMode].isInt());
    EXPECT_TRUE (tree[timeOffset].isDouble());
    EXPECT_TRUE (tree[primaryVisible].isBool());
    EXPECT_TRUE (tree[refFilePath].isString());
    EXPECT_EQ (static_cast<int> (tree[fftOrder]), 13);
    EXPECT_EQ (static_cast<int> (tree[overlapFactor]), 4);
    EXPECT_DOUBLE_EQ (static_cast<double> (tree[curveDecay]), 0.949999988079071);
    EXPECT_DOUBLE_EQ (static_cast<double> (tree[refLoopEnd]), 20.0);
    EXPECT_TRUE (static_cast<bool> (tree[wtfReassign]));
    EXPECT_FALSE (static_cast<bool> (tree[refPanelVisible]));
}

TEST (DisplayState, XmlRoundTripIsEquivalent)
{
    const auto tree = makeDefaultDisplayState();
    const auto xml = tree.createXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Display");
    // Attribute order in the XML follows property order, which is why indices 0 and 27 name the
    // first and last properties.
    EXPECT_EQ (xml->getNumAttributes(), 28);
    EXPECT_EQ (xml->getAttributeName (0), "channelMode");
    EXPECT_EQ (xml->getAttributeName (27), "refSource");
    // A bool property is written out as the text "1".
    EXPECT_EQ (xml->getStringAttribute ("primaryVisible"), "1");

    const auto back = juce::ValueTree::fromXml (*xml);
    EXPECT_TRUE (back.isEquivalentTo (tree));
    // Re-reading the double shows its value survived the text round trip unchanged.
    EXPECT_DOUBLE_EQ (static_cast<double> (back[DisplayStateIds::curveDecay]), 0.949999988079071);
}
