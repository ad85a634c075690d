#pragma once
// Frames of the instrument protocol, kept once: the link's tests check what
// the program writes against them, the simulator's tests check its answers.
#include <QByteArray>
#include <QList>
#include <initializer_list>

namespace vec {

inline QByteArray F(std::initializer_list<int> b) {
    QByteArray out;
    for (int v : b) out.append(static_cast<char>(static_cast<unsigned char>(v)));
    return out;
}

// ---- Three-byte family -------------------------------------------------
inline const QByteArray Handshake = F({75, 240, 240});
inline const QByteArray HandshakeConfirm = F({70, 255, 0});
inline const QByteArray StatusReady = F({75, 15, 15});
inline const QByteArray StatusDone = F({75, 240, 255});
inline const QByteArray StatusNoCarrierGas = F({75, 255, 0});
inline const QByteArray QueryCarrierGas = F({71, 0, 255});
inline const QByteArray EmergencyStop = F({72, 255, 0});
inline const QByteArray Wash = F({80, 255, 255});
inline const QByteArray CleanAfterStop = F({81, 255, 255});
inline const QByteArray ReplyEnd = F({73, 0, 255});

// PMT voltage 300 V (the start value): low byte first.
inline const QByteArray PmtVoltage300 = F({22, 44, 1});
// Delay 4.25 s travels in tenths, halves to even: 42.
inline const QByteArray Delay425 = F({33, 42, 0});
inline const QByteArray ReadTime200 = F({34, 200, 0});

// The whole condition download of type 1 (two lamps, autosampler) with the
// start values: lamps 80/40 mA, PMT 300 V, carrier 300, shield 800 ml/min,
// furnace not lit, steps 10 s / 18 s at 100 / 120 rpm with step 1 read,
// delay 1.0 s, reading 10 s, peak area.
inline const QList<QByteArray> DownloadType1Defaults = {
    F({25, 40, 0}), F({27, 40, 0}), F({26, 40, 0}), F({28, 40, 0}),
    F({23, 0, 0}),
    F({22, 44, 1}),
    F({29, 44, 1}), F({30, 32, 3}),
    F({24, 0, 255}),
    F({35, 255, 0}), F({36, 10, 0}), F({37, 100, 0}), F({38, 100, 0}), F({39, 255, 0}),
    F({40, 255, 0}), F({41, 18, 0}), F({42, 120, 0}), F({43, 120, 0}), F({44, 0, 255}),
    F({33, 10, 0}), F({34, 10, 0}),
    F({32, 0, 255}),
};

// ---- Four-byte family ----------------------------------------------------
inline const QByteArray Handshake4 = F({6, 0, 0, 6});
inline const QByteArray SamplerFault4 = F({6, 0, 248, 6, 0});
inline const QByteArray Stop4 = F({24, 0, 0, 24});
inline const QByteArray Pmt4At200 = F({23, 0, 0, 23});
// Split speeds, pump A 1000: low 232, high 3.
inline const QByteArray StepSpeedsSplit1000(int pumpB) { return F({17, 232, pumpB, 17}); }
inline const QByteArray StepVolumeHigh3 = F({36, 0, 3, 36});

}  // namespace vec
