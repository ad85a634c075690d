#pragma once
// Instrument type codes (VyrModule::InstrID) and the capability groups that
// select model-dependent behaviour. The groups are kept in one table here;
// code asks InGroup(vm.InstrID, itgXxx) and never lists type codes itself.

#include <cstdint>

enum InstrIDCode : uint8_t {
    itTwoLampManual = 0,       // two channels, manual sampling, one pump
    itTwoLampAuto = 1,         // two channels, autosampler, two pumps
    itTwoLampRoundTray = 2,    // two channels, round-tray autosampler; fallback code
    itFourLampAuto = 3,        // four lamps in pairs A/B and C/D, autosampler, two pumps
    itSpare4 = 4,
    itFourLampManual = 5,      // four lamps in pairs, manual sampling, one pump
    itSpare6 = 6,
    itSpare7 = 7,
    itSyringeFourLamp = 8,     // single syringe pump, four lamps in pairs
    itSyringeTwoLamp = 9,      // single syringe pump, two channels
    itSpare10 = 10,
    itSyringeTwoLampB = 11,    // single syringe pump, two channels, second variant
    itPeristalticTwoLamp = 12, // peristaltic pump, two channels
    itSpeciationTwoPump = 13,  // speciation series, two peristaltic pumps
    itSpeciationOnePump = 14,  // speciation series, one peristaltic pump, no autosampler
    itDualSyringeTwoLamp = 15, // two syringe pumps, two channels, 180-position tray
    itDualSyringeFourLamp = 16,// two syringe pumps, four channels in pairs, 180-position tray
    itFourChannel = 17,        // four channels, four-byte frames at 9600 baud, reply length 5
    itFourChannelSyringe = 18, // as 17 with syringe-pump sampling
};

constexpr int kHighestInstrID = 18;

enum InstrGroup : uint32_t {
    itgThreeByteFrame = 1u << 0,  // three-byte frames at 38400 baud and their handshake
    itgFourByteFrame = 1u << 1,   // four-byte frames at 9600 baud, own commands and cycle
    itgNoLink = 1u << 2,          // no serial link: nothing is sent, offline
    itgTwoLampCommands = 1u << 3, // lamp currents sent for channels A and B only
    itgPairSelect = 1u << 4,      // four lamps on two channels: pair A/B or C/D chosen
    itgOwnCycle15 = 1u << 5,      // sequential-injection cycle; read 9 s, delay 3.0 s
    itgLongRead = 1u << 6,        // read 16 s, delay 4.0 s by default
    itgArea300 = 1u << 7,         // peak area divided by 300 instead of 400
    itgNoAutosampler = 1u << 8,   // no autosampler
    itgNoPumpB = 1u << 9,         // condition report without the pump-B column
    itgLongTimeout = 1u << 10,    // long reply time-out for every command
};

// Capabilities of type code id (0..18); every code above 18 is itgNoLink only.
uint32_t InstrGroups(uint8_t id);

// True when type code id belongs to group g.
bool InGroup(uint8_t id, InstrGroup g);
