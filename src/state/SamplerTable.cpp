/*
 * Holds the tray layout and the display name of each of the eight autosampler types, and copies
 * the configured type's layout into the shared state. FillSamplerTypeText fills the name list.
 * SetSamplerTable reads the type byte from vm.InstrCfg and copies that type's row into vm.
 * IsRoundTray classifies a type code.
 */
#include "state/SamplerTable.h"

#include "state/VyrModule.h"

namespace {

// One row per type code, giving the nine values copied into vm.SamplerPos and the count copied
// into vm.TrayPositions.
struct TrayGeometry {
    int16_t pos[9];
    int16_t trayPositions;
};

constexpr TrayGeometry kTrays[8] = {
    {{0, 0, 3, 2, 13, 15, 2, 11, 15}, 129},
    {{0, 0, 1, 129, 10, 11, 129, 11, 15}, 129},
    {{0, 0, 3, 2, 13, 15, 2, 11, 15}, 79},
    {{0, 0, 1, 87, 10, 11, 87, 11, 15}, 87},
    {{0, 0, 3, 2, 13, 15, 2, 11, 15}, 159}, // the 160-position tray uses 159
    {{0, kPosBlank1, 1, kPosBlank2, 10, 11, kPosBlank2, 11, 15}, 180},
    {{0, kPosBlank1, 1, kPosBlank2, 10, 11, kPosBlank2, 11, 15}, 134},
    {{0, kPosBlank1, 1, kPosBlank2, 10, 11, kPosBlank2, 11, 15}, 69},
};

const char* const kNames[8] = {
    "方盘129位自动进样器", "圆盘129位自动进样器", "方盘79位自动进样器", "圆盘87位自动进样器",
    "方盘160位自动进样器", "圆盘180位自动进样器", "圆盘134位自动进样器", "圆盘69位自动进样器",
};

} // namespace

void FillSamplerTypeText()
{
    for (int i = 0; i < 11; ++i)
        vm.SamplerTypeText[i] = i < 8 ? QString::fromUtf8(kNames[i]) : QString();
}

void SetSamplerTable()
{
    const uint8_t type = vm.InstrCfg[InstrCfgIndex::SamplerType];
    if (type < 8) {
        for (int i = 0; i < 9; ++i)
            vm.SamplerPos[i] = kTrays[type].pos[i];
        vm.TrayPositions = kTrays[type].trayPositions;
    }
    // This also runs for an unknown type, so BlankPl(0) then takes whatever SamplerPos(4) already
    // held.
    vm.BlankPl[0] = vm.SamplerPos[4];
}

bool IsRoundTray(uint8_t samplerType)
{
    // Codes 5, 6 and 7 all pass the >= test, and so does any code above 7. For example, 9 gives
    // true.
    return samplerType == samplerRound129 || samplerType == samplerRound87 || samplerType >= samplerRound180;
}
