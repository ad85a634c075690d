/*
 * Keeps the diagnostic traits of each instrument type code in one constant table, indexed directly
 * by the code. DiagTraitsOf hands back the row for a code, or one shared row with every flag false
 * and no tests when the code lies past the table's end. Callers can therefore read any field for
 * any code without a range check of their own.
 */
#include "diagnostics/DiagTypes.h"

namespace {
using P = PumpTestKind;
using S = SamplerTestKind;
// samplerArea, secondPump, fullScale4000, overflowAt3276, pumpTest, samplerTest, seqPumpOption
constexpr DiagTraits kTraits[] = {
    /* 0 */ {false, false, false, true, P::Pumps18, S::None, false},
    /* 1 */ {true, true, false, true, P::Pumps18, S::Sampler19, false},
    /* 2 */ {true, false, false, true, P::Pumps18, S::Sampler19, false},
    /* 3 */ {true, true, true, false, P::Pumps18, S::Sampler19, false},
    /* 4 */ {false, false, false, false, P::None, S::None, false},
    /* 5 */ {false, false, true, false, P::Pumps18, S::Sampler19, false},
    /* 6 */ {false, false, false, true, P::Pumps18, S::None, false},
    /* 7 */ {true, true, false, true, P::Pumps18, S::Sampler19, false},
    /* 8 */ {true, true, true, false, P::Pumps18, S::Sampler19, false},
    /* 9 */ {true, true, true, false, P::Pumps18, S::Sampler19, false},
    /* 10 */ {false, false, false, false, P::None, S::None, false},
    /* 11 */ {true, true, true, false, P::Pumps18, S::Sampler19, false},
    /* 12 */ {true, true, true, false, P::Pumps18, S::Sampler19, false},
    /* 13 */ {true, true, true, false, P::Pumps18, S::Sampler19, false},
    /* 14 */ {true, true, true, false, P::Pumps18, S::Sampler19, false},
    /* 15 */ {true, true, true, false, P::SeqPump64, S::Sampler19, true},
    /* 16 */ {true, true, true, false, P::SeqPump64, S::Sampler19, true},
    /* 17 */ {true, true, false, false, P::FourByte, S::FourByte, false},
    /* 18 */ {true, true, false, false, P::FourByte, S::FourByte, false},
};
// The row returned for code 19 and above: no sampler area, no second pump, the "3276" scale, no
// overflow message, and neither pump nor sampler test.
constexpr DiagTraits kNone = {false, false, false, false, P::None, S::None, false};
}  // namespace

const DiagTraits& DiagTraitsOf(uint8_t id) {
    // The bound comes from the array's own size, so a new row widens the valid codes with no other
    // change; id 18 gets the last row and id 19 gets kNone.
    return id < sizeof(kTraits) / sizeof(kTraits[0]) ? kTraits[id] : kNone;
}
