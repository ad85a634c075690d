#pragma once
// What the maintenance tools do differently per instrument type code: one
// table, read by the self test, the lamp-energy test and the signal monitor.
#include <cstdint>

enum class PumpTestKind : uint8_t { None, Pumps18, SeqPump64, FourByte };
enum class SamplerTestKind : uint8_t { None, Sampler19, FourByte };

struct DiagTraits {
    bool samplerArea;        // the autosampler area is shown
    bool secondPump;         // three-byte: "泵2" is shown
    bool fullScale4000;      // the lamp-energy scale reads "4000" (else "3276")
    bool overflowAt3276;     // monitor: above 3276 is an overflow with a message
    PumpTestKind pumpTest;
    SamplerTestKind samplerTest;
    bool seqPumpOption;      // pump option sends [64, 2, 49 + n] instead of [20, 0, n]
};

// The traits of type code id (codes without a link get a table row of none).
const DiagTraits& DiagTraitsOf(uint8_t id);
