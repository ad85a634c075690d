#pragma once
// Autosampler types and the tray geometry they give.
#include <cstdint>

enum SamplerTypeCode : uint8_t {
    samplerSquare129 = 0,
    samplerRound129 = 1,
    samplerSquare79 = 2,
    samplerRound87 = 3,
    samplerSquare160 = 4,
    samplerRound180 = 5,
    samplerRound134 = 6,
    samplerRound69 = 7,
};

// Special tray positions of the round trays 5 to 7.
constexpr int16_t kPosBlank1 = 254;
constexpr int16_t kPosBlank2 = 255;

// Fills vm.SamplerTypeText with the names of the types 0..7 (8..10 empty).
void FillSamplerTypeText();

// From vm.InstrCfg(2): vm.SamplerPos(0..8) and vm.TrayPositions (an unknown
// type leaves both), then vm.BlankPl(0) := vm.SamplerPos(4).
void SetSamplerTable();

// True for the round trays (1, 3, 5, 6, 7).
bool IsRoundTray(uint8_t samplerType);
