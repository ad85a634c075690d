// The sample-introduction options: automatic, manual and syringe pump. A real
// change of mode puts the type's default pump programme in place; the
// four-byte instruments are also told the mode. While the program fills the
// window from a file only the mode flags are written, so a loaded programme
// stays as it was stored.
#include "ui/main/frmMain.h"

#include "link/Link.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"

namespace {

struct Step {
    uint8_t time;
    int16_t a, b;
    uint8_t read;
};

void WriteSteps(std::initializer_list<Step> steps, int first = 0)
{
    int i = first;
    for (const Step& s : steps) {
        vm.StepTime[i] = s.time;
        vm.StepSpeed[0][i] = s.a;
        vm.StepSpeed[1][i] = s.b;
        vm.StepRead[i] = s.read;
        ++i;
    }
}

// Speeds (s1, s2) of the plain programmes by sampler type; false keeps them.
bool SamplerSpeeds(int16_t& s1, int16_t& s2)
{
    switch (vm.InstrCfg[InstrCfgIndex::SamplerType]) {
    case 0: case 2: case 4: case 5: case 6: case 7: s1 = 100, s2 = 120; return true;
    case 1: case 3: s1 = 80, s2 = 100; return true;
    default: return false;
    }
}

void Type18Programme()
{
    vm.StepCount = 3;
    vm.SpeedSplitMode = 1;
    vm.SamplingMode = 2;
    WriteSteps({{1, 1500, 0, 0}, {1, 0, 0, 0}, {12, 0, 120, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}});
}

void AutomaticProgramme()
{
    const uint8_t id = vm.InstrID;
    if (InGroup(id, itgLongRead)) {
        vm.StepCount = 2;
        WriteSteps({{0, 1500, 0, 0}, {21, 100, 120, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    } else if (InGroup(id, itgOwnCycle15)) {
        vm.StepCount = 2;
        WriteSteps({{0, 1500, 0, 0}, {21, DefaultPumpSpeed(), 120, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
        vm.StepTime[6] = 15;
        vm.StepSpeed[0][6] = 255;
        vm.StepTime[7] = 15;
        vm.StepSpeed[0][7] = CInt(CInt(vm.StepSpeed[0][1] / 1000.0 * 400.0) / 5.0);
    } else if (id == 17) {
        vm.StepCount = 3;
        vm.SpeedSplitMode = 0;
        vm.SamplingMode = 0;
        WriteSteps({{10, 100, 100, 0}, {2, 0, 0, 0}, {18, 120, 120, 1}, {0, 0, 0, 0}});
    } else if (id == 18) {
        Type18Programme();
    } else {
        vm.StepCount = 2;
        int16_t s1 = vm.StepSpeed[0][0], s2 = vm.StepSpeed[0][1];
        if (SamplerSpeeds(s1, s2)) {
            WriteSteps({{10, s1, s1, 0}, {18, s2, s2, 1}});
        } else {
            vm.StepTime[0] = 10, vm.StepRead[0] = 0;
            vm.StepTime[1] = 18, vm.StepRead[1] = 1;
        }
    }
}

void ManualProgramme()
{
    const uint8_t id = vm.InstrID;
    if (InGroup(id, itgLongRead)) {
        vm.StepCount = 4;
        WriteSteps({{6, 0, 0, 0}, {0, 1500, 0, 0}, {6, 0, 0, 0}, {21, 100, 120, 1}, {0, 0, 0, 0}});
    } else if (InGroup(id, itgOwnCycle15)) {
        // The sequential-injection cycle keeps its programme.
    } else if (id == 17) {
        vm.StepCount = 4;
        vm.SpeedSplitMode = 0;
        vm.SamplingMode = 0;
        WriteSteps({{6, 0, 0, 0}, {10, 100, 100, 0}, {6, 0, 0, 0}, {18, 120, 120, 1}});
    } else if (id == 18) {
        Type18Programme();
    } else {
        vm.StepCount = 4;
        int16_t s1 = 0, s2 = 0;
        if (SamplerSpeeds(s1, s2)) {
            WriteSteps({{6, 0, 0, 0}, {10, s1, s1, 0}, {6, 0, 0, 0}, {18, s2, s2, 1}});
        } else {
            const uint8_t times[4] = {6, 10, 6, 18};
            for (int i = 0; i < 4; ++i) vm.StepTime[i] = times[i], vm.StepRead[i] = i == 3 ? 1 : 0;
        }
    }
}

bool g_modeExchange = false;  // a four-byte mode exchange waits for its reply

// A click refused during the exchange may have moved the selection: the
// options show the mode in force again (which only writes AutoSampling).
void ShowModeInForce(frmMain& f)
{
    VbOptionButton* const automatic = vm.InstrID == 18 ? f.Option1[2] : f.Option1[0];
    if (vm.FiaAutoMode == 1 && !f.Option1[1]->Value()) f.Option1[1]->setValue(true);
    else if (vm.FiaAutoMode == 0 && f.Option1[1]->Value()) automatic->setValue(true);
}

} // namespace

void frmMain::Option1_Click(int16_t Index)
{
    if (g_modeExchange) return;  // a click while the instrument is asked starts nothing
    const uint8_t mode = Index == 1 ? 1 : 0;
    vm.AutoSampling = Index == 1 ? 0 : -1;
    if (mode == vm.FiaAutoMode) return;
    if (FileFillScope::Active()) {
        vm.FiaAutoMode = mode;  // the file brings its own programme
        return;
    }
    if (mode == 0) AutomaticProgramme();
    else ManualProgramme();
    vm.FiaAutoMode = mode;
    if (!InGroup(vm.InstrID, itgFourByteFrame)) return;

    const bool alreadyAborted = vm.AbortFlag == -1;
    g_modeExchange = true;
    struct Release {
        frmMain& f;
        ~Release()
        {
            g_modeExchange = false;
            vm.AbortFlag = -1;
            ShowModeInForce(f);
        }
    } release{*this};
    try {
        auto send = [](uint8_t c, int16_t p2) {
            const ReplyFrame reply = SendInstrumentCommand(c, 0, p2);
            if (reply) vm.ReplyBuf = *reply;
            return reply.has_value();
        };
        if (!send(cmd::Cmd4SamplerGo, mode == 1 ? 136 : 0)) return;
        if (vm.InstrID == 17) {
            send(cmd::Cmd4SamplingMode, 0);
            return;
        }
        if (!send(cmd::Cmd4QuerySyringePower, 0)) return;
        const QByteArray off("\x23\x00\x01\x23", 4);
        if (vm.ReplyBuf.left(4) == off) {
            if (alreadyAborted) return;
            Label8[0]->setText(QStringLiteral("未上电！"));
            MsgBox(QStringLiteral("请检查注射泵电源！"), vbOKOnly, QString());
            return;
        }
        if (!send(cmd::Cmd4SamplingMode, 2)) return;
        Type18Programme();
    } catch (const std::exception&) {
        // The link layer has reported the failure; the mode counts as switched.
    }
}
