// The mercury trap's settings file and the download of the settings.
#include "link/TrapSettings.h"

#include <functional>

#include "link/Link.h"
#include "link/MercuryTrap.h"
#include "platform/Files.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/Locks.h"
#include "state/VyrModule.h"

namespace {

constexpr const char* kFileName = "HgPastSet.txt";

// The thirteen values in the file's order, each with its store.
std::vector<std::function<void(const QString&)>> Readers() {
    auto i16 = [](int16_t& v) { return [&v](const QString& t) { v = CIntText(t); }; };
    auto flag = [](uint8_t& v) {
        return [&v](const QString& t) {
            const uint8_t x = CByteText(t);
            if (x > 1) throw VbError(6);  // selects no option: the reading ends here
            v = x;
        };
    };
    return {flag(vm.HgTrapMode),        i16(vm.HgSamplePumpSpeed), i16(vm.HgSamplePumpSeconds),
            i16(vm.HgWashPumpSpeed),    i16(vm.HgWashPumpSeconds), i16(vm.HgReadSeconds),
            i16(vm.HgDelaySeconds),     flag(vm.HgWaitMode),       i16(vm.CoolingTime),
            i16(vm.HgManualWaitSeconds), i16(vm.HgStageGas[0]),    i16(vm.HgStageGas[1]),
            i16(vm.HgStageGas[2])};
}

QString Plain(int v) { return QString::number(v); }

}  // namespace

QString TrapSettingsPath() { return AppFile(QString::fromLatin1(kFileName)); }

int ReadTrapSettings() {
    const std::optional<QStringList> lines = ReadTextLines(TrapSettingsPath());
    if (!lines) return -1;
    // Every field ends at a comma or at the end of its line.
    QStringList fields;
    for (const QString& line : *lines) fields += line.split(u',');
    const auto readers = Readers();
    for (size_t k = 0; k < readers.size(); ++k) {
        if (static_cast<qsizetype>(k) >= fields.size()) return int(k);
        try {
            readers[k](fields[static_cast<qsizetype>(k)].trimmed());
        } catch (const VbError&) {
            return int(k);
        }
    }
    return kTrapSettingCount;
}

QString TrapSettingName(int k) {
    static const char* const names[kTrapSettingCount] = {
        "汞捕集装置选择", "进样泵速",     "进样泵转时间",     "清洗泵速",         "清洗泵转时间",
        "读数时间",       "延迟时间",     "自动方式/手动方式", "冷却时间",        "手动等待时间",
        "捕集阶段载气流量", "释放阶段载气流量", "冷却阶段载气流量"};
    return k >= 0 && k < kTrapSettingCount ? QString::fromUtf8(names[k]) : QString();
}

bool WriteTrapSettings() {
    const QStringList lines = {
        Plain(vm.HgTrapMode),
        Plain(vm.HgSamplePumpSpeed),
        Plain(vm.HgSamplePumpSeconds),
        Plain(vm.HgWashPumpSpeed),
        Plain(vm.HgWashPumpSeconds),
        Plain(vm.HgReadSeconds),
        Plain(vm.HgDelaySeconds),
        Plain(vm.HgWaitMode),
        Plain(vm.CoolingTime),
        Plain(vm.HgManualWaitSeconds),
        Plain(vm.HgStageGas[0]) + u',' + Plain(vm.HgStageGas[1]) + u',' + Plain(vm.HgStageGas[2]),
    };
    return WriteTextLines(TrapSettingsPath(), lines);
}

// ---- Download ----------------------------------------------------------------

namespace {

struct ExchangeFailed {};

void Exchange(uint8_t Cmd, uint8_t P1, int16_t P2) {
    const ReplyFrame r = SendInstrumentCommand(Cmd, P1, P2);
    if (!r) throw ExchangeFailed{};
    vm.ReplyBuf = *r;
}

// One setting in the first parameter byte; a value that does not fit ends the download.
void Setting(uint8_t Cmd, int16_t v) { Exchange(Cmd, CByte(v), 0); }

// A 16-bit value low byte first.
void Word(uint8_t Cmd, int32_t v) {
    const int32_t lo = v % 256;
    Exchange(Cmd, CByte(lo), CInt((v - lo) / 256));
}

void TrapBody() {
    if (vm.HgWaitMode == 1) {
        Setting(36, vm.HgManualWaitSeconds);
        Setting(52, vm.HgSamplePumpSpeed);
        Setting(50, vm.HgSamplePumpSeconds);
        Setting(46, vm.HgManualWaitSeconds);
        Setting(53, vm.HgWashPumpSpeed);
        Setting(51, vm.HgWashPumpSeconds);
    } else {
        Setting(37, vm.HgSamplePumpSpeed);
        Setting(50, vm.HgWashPumpSeconds);
        Setting(43, vm.HgWashPumpSpeed);
        Setting(41, vm.HgWashPumpSeconds);
        Word(42, vm.StepSpeed[1][1]);
    }
    Word(cmd::CmdDelayTime, int32_t(vm.HgDelaySeconds) * 10);
    Word(cmd::CmdReadTime, vm.HgReadSeconds);
}

}  // namespace

void SendTrapParameters() {
    if (InGroup(vm.InstrID, itgNoLink)) {
        vm.AbortFlag = vbTrue;  // no instrument: fails at once, quietly
        return;
    }
    SetBusy(1);
    try {
        StopGuard guard;
        TrapBody();
    } catch (...) {
        // A failed exchange (the link has told the operator), a setting that
        // does not fit its byte, or an emergency stop: the download ends.
        vm.AbortFlag = vbTrue;
    }
    SetBusy(0);
}
