/*
 * Maps each instrument type code to a mask of capability bits through one table indexed by the
 * code. InGroup then tests a single bit of that mask.
 */
#include "state/InstrTypes.h"

namespace {

// Short names keep each table row on one line.
constexpr uint32_t T3 = itgThreeByteFrame;
constexpr uint32_t T4 = itgFourByteFrame;
constexpr uint32_t NL = itgNoLink;
constexpr uint32_t L2 = itgTwoLampCommands;
constexpr uint32_t PS = itgPairSelect;
constexpr uint32_t C15 = itgOwnCycle15;
constexpr uint32_t LR = itgLongRead;
constexpr uint32_t A3 = itgArea300;
constexpr uint32_t NA = itgNoAutosampler;
constexpr uint32_t NB = itgNoPumpB;
constexpr uint32_t LT = itgLongTimeout;

// One row per type code 0..18.
constexpr uint32_t kGroups[kHighestInstrID + 1] = {
    /* 0 */ T3 | L2 | NA | NB,
    /* 1 */ T3 | L2,
    /* 2 */ T3 | L2 | NB,
    /* 3 */ T3 | PS | A3,
    /* 4 */ NL,
    /* 5 */ T3 | PS | A3 | NA | NB,
    /* 6 */ T3 | L2 | NA | NB,
    /* 7 */ T3 | L2,
    /* 8 */ T3 | PS | LR | A3,
    /* 9 */ T3 | LR,
    /* 10 */ NL,
    /* 11 */ T3 | LR | LT,
    /* 12 */ T3 | LT,
    /* 13 */ T3,
    /* 14 */ T3 | NA | NB,
    /* 15 */ T3 | C15,
    /* 16 */ T3 | PS | C15,
    /* 17 */ T4,
    /* 18 */ T4,
};

} // namespace

uint32_t InstrGroups(uint8_t id)
{
    // Codes above 18 fall back to itgNoLink alone, so for code 19 InGroup is true only for
    // itgNoLink.
    return id <= kHighestInstrID ? kGroups[id] : NL;
}

bool InGroup(uint8_t id, InstrGroup g)
{
    return (InstrGroups(id) & g) != 0;
}
