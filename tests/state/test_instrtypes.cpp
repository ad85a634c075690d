// The capability groups of the instrument type codes.
#include "state/InstrTypes.h"

#include <gtest/gtest.h>
#include <set>

// Each code from 0 to 18 is checked against each group in both directions. Listed codes must be
// members and every unlisted code must not be, so a change to a group needs this set changed as
// well.
TEST(InstrTypes, GroupsHoldExactlyTheirTypeCodes)
{
    struct Case {
        InstrGroup group;
        const char* name;
        std::set<int> members;  // codes 0..18
    };
    const Case cases[] = {
        {itgThreeByteFrame, "ThreeByteFrame", {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}},
        {itgFourByteFrame, "FourByteFrame", {17, 18}},
        {itgNoLink, "NoLink", {4, 10}},
        {itgTwoLampCommands, "TwoLampCommands", {0, 1, 2, 6, 7}},
        {itgPairSelect, "PairSelect", {3, 5, 8, 16}},
        {itgOwnCycle15, "OwnCycle15", {15, 16}},
        {itgLongRead, "LongRead", {8, 9, 11}},
        {itgArea300, "Area300", {3, 5, 8}},
        {itgNoAutosampler, "NoAutosampler", {0, 5, 6, 14}},
        {itgNoPumpB, "NoPumpB", {0, 2, 5, 6, 14}},
        {itgLongTimeout, "LongTimeout", {11, 12}},
    };
    for (const Case& c : cases) {
        for (int id = 0; id <= 18; ++id)
            EXPECT_EQ(InGroup(static_cast<uint8_t>(id), c.group), c.members.count(id) == 1)
                << c.name << " type " << id;
    }
}

TEST(InstrTypes, CodesAbove18HaveNoLinkAndNothingElse)
{
    // For codes above 18, comparing InstrGroups with itgNoLink alone proves that no other group
    // bit is set. That is stronger than the three InGroup checks.
    for (int id : {19, 20, 100, 255}) {
        EXPECT_TRUE(InGroup(static_cast<uint8_t>(id), itgNoLink)) << id;
        EXPECT_FALSE(InGroup(static_cast<uint8_t>(id), itgThreeByteFrame)) << id;
        EXPECT_FALSE(InGroup(static_cast<uint8_t>(id), itgFourByteFrame)) << id;
        EXPECT_EQ(InstrGroups(static_cast<uint8_t>(id)), static_cast<uint32_t>(itgNoLink)) << id;
    }
}

TEST(InstrTypes, EveryLinkedCodeHasExactlyOneFrameFamily)
{
    for (int id = 0; id <= 18; ++id) {
        // The bool results add up as integers, so a sum of 1 means the code is in exactly one of
        // the three frame families.
        const int families = InGroup(id, itgThreeByteFrame) + InGroup(id, itgFourByteFrame) + InGroup(id, itgNoLink);
        EXPECT_EQ(families, 1) << id;
    }
}
