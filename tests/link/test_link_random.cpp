// Seeded random trials of the link and the acquisition cycles against an
// instrument that answers badly: random, split, dropped, delayed and
// injected replies, and broken measurement streams. Every exchange must end
// in a reply, a failure with its message, or a clean end of the cycle, in
// time, with no exception escaping; afterwards a clean instrument must be
// reachable again.
//
// The suite runs a short fixed-seed trial. A longer one:
//   VYR_LINK_RANDOM_ITERATIONS=5000 [VYR_LINK_RANDOM_SEED=7] test_acquisition
//       --gtest_filter=LinkRandom.*
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>

#include "LinkFixture.h"
#include "MeasurementStream.h"
#include "link/Acquisition.h"
#include "link/Link.h"
#include "link/frmLoad.h"
#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QPushButton>

namespace {

// The operator of the trial: answers every prompt at once (OK; "取消", work
// offline, in the handshake dialog) and notes what was shown.
class HurriedOperator : public PromptHandler {
public:
    struct Shown {
        QString what, text, title;
        int flags = 0;
    };
    HurriedOperator() : previous_(&CurrentPromptHandler()) { SetPromptHandler(this); }
    ~HurriedOperator() override { SetPromptHandler(previous_); }

    int MsgBox(const QString& text, int flags, const QString& title) override {
        shown.push_back({QStringLiteral("MsgBox"), text, title, flags});
        return vbOK;
    }
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString&) override {
        shown.push_back({QStringLiteral("InputBox"), prompt, title, 0});
        return std::nullopt;
    }
    int ShowModalForm(QDialog& form, const QString& formName) override {
        shown.push_back({QStringLiteral("Form"), formName, QString(), 0});
        if (auto* load = qobject_cast<frmLoad*>(&form)) {
            load->show();
            load->cmdCancel->click();
        }
        return QDialog::Rejected;
    }
    bool CommonDialogShow(CommonDialog&, CommonDialogKind) override {
        shown.push_back({QStringLiteral("Dialog"), QString(), QString(), 0});
        return false;
    }
    void Beep() override {}

    std::vector<Shown> shown;

private:
    PromptHandler* previous_;
};

// What an exchange may show: the communication message, the handshake
// dialog, the no-carrier-gas and autosampler messages, and an instrument
// error message (plain box, no title of its own).
bool Allowed(const HurriedOperator::Shown& s, bool handshake) {
    if (s.what == "Form") return handshake && s.text == "frmLoad";
    if (s.what != "MsgBox") return false;
    if (s.text == "串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！") return s.title == "操作提示";
    if (s.text == "仪器无载气，不能进行测量！") return true;
    if (s.text == "自动进样器或断续流动系统未打开，或发生错误！") return true;
    return s.title == "Vyrwork" && s.flags == vbOKOnly && !s.text.isEmpty();
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class LinkRandom : public LinkTest {
protected:
    std::mt19937 rng;
    int ended = 0, failed = 0, withMessage = 0;  // outcomes of the trials
    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Rand(1, 100) <= percent; }
    QByteArray RandomBytes(int maxLen) {
        QByteArray b;
        const int n = Rand(0, maxLen);
        for (int i = 0; i < n; ++i) b.append(static_cast<char>(Rand(0, 255)));
        return b;
    }

    bool FourByte() const { return vm.InstrID == 17 || vm.InstrID == 18; }

    // Short programmes, so that a cycle lasts a few program seconds.
    void ShortConditions() {
        for (int i = 0; i < 11; ++i) vm.StepTime[i] = 1;
        vm.StepCount = 3;
        vm.ReadSeconds = 1;
    }

    // Waits (real time) until the instrument has sent all it had to send.
    bool InstrumentIdle(int realMs = 5000) {
        QElapsedTimer t;
        t.start();
        while (engine().NextDueMs().has_value()) {
            if (t.elapsed() > realMs) return false;
            QThread::msleep(2);
        }
        return true;
    }

    void Faults(bool cycle) {
        const int n = Rand(0, 2);
        for (int i = 0; i < n; ++i) {
            switch (Rand(0, 6)) {
            case 0: engine().DropReplies(Rand(1, 2)); break;
            case 1: engine().DelayNextReply(Rand(100, 9000)); break;
            case 2: engine().SetSplitReplies(Rand(1, 400)); break;
            case 3: engine().Inject(RandomBytes(8), Rand(0, 3000)); break;
            case 4: {
                // Mostly a code the exchanges use, sometimes any.
                static const int used[] = {75, 70, 22, 29, 30, 71, 20, 33, 34, 60, 6, 23, 9, 26, 14, 21, 35};
                const int c = Chance(80) ? used[Rand(0, 16)] : Rand(0, 255);
                engine().OverrideReply(static_cast<uint8_t>(c), RandomBytes(6), Rand(1, 3));
                break;
            }
            case 5: engine().SetSilent(Chance(30)); break;
            case 6: engine().SetCarrierGas(!Chance(20)); break;
            }
        }
        if (!cycle) return;
        const int m = Rand(0, 3);
        for (int i = 0; i < m; ++i) {
            switch (Rand(0, 2)) {
            case 0:
                engine().Stream().ReplaceFrame(Rand(0, FourByte() ? 40 : 330), Rand(0, FourByte() ? 3 : 1),
                                               RandomBytes(FourByte() ? 6 : 4));
                break;
            case 1: engine().Stream().ErrorAtStep(Rand(1, 4), static_cast<uint8_t>(Rand(0, 255))); break;
            case 2: engine().Stream().ContinueBefore(Rand(0, 330), Rand(1, 3)); break;
            }
        }
    }

    // One exchange of a random kind; returns a description of any fault found.
    std::string Trial(int i) {
        vm.AbortFlag = 0;
        vm.RunCancelled = 0;
        vm.EStopPending = 0;
        vm.ReplyTimedOut = 0;
        for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = ch < vm.ChannelCount ? vbTrue : vbFalse;
        ShortConditions();
        const int kind = Rand(0, 3);  // handshake, command, download, cycle
        Faults(kind == 3);
        HurriedOperator op;
        bool hung = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            hung = true;
            vm.AbortFlag = -1;
            WakeWaiters();
        });
        // Past the sum of a cycle's own deadlines (a frame wait of 180 s, its
        // re-send, the cleaning pass).
        watchdog.start(VyrClock::ScaledMs(1000000));

        std::string fault;
        ReplyFrame reply;
        const char* kinds[] = {"handshake", "command", "download", "cycle"};
        try {
            switch (kind) {
            case 0: OpenInstrumentPort(); break;
            case 1: {
                static const uint8_t three[] = {22, 29, 30, 71, 20, 21, 31, 32, 33, 34};
                static const uint8_t four[] = {23, 9, 26, 14, 12, 21, 35};
                const uint8_t c = FourByte() ? four[Rand(0, 6)] : three[Rand(0, 9)];
                reply = SendInstrumentCommand(c, static_cast<uint8_t>(Rand(0, 255)), static_cast<int16_t>(Rand(0, 255)));
                break;
            }
            case 2: SendAllConditions(); break;
            case 3: {
                const int16_t pos = static_cast<int16_t>(Rand(1, 40));
                if (FourByte()) MeasureSolutionType17(pos);
                else if (vm.InstrID == 15) MeasureSolutionType15(pos);
                else MeasureSolution(pos);
                break;
            }
            }
        } catch (const std::exception& e) {
            fault = std::string("exception escaped: ") + e.what();
        } catch (...) {
            fault = "exception escaped";
        }
        watchdog.stop();
        if (hung) fault += " did not end by its deadlines;";
        for (const auto& s : op.shown)
            if (!Allowed(s, kind == 0))
                fault += " unexpected prompt " + s.what.toStdString() + "[" + s.title.toStdString() + "] " +
                         s.text.toStdString() + ";";
        if (kind == 1 && reply && reply->size() != vm.CommReadLen) fault += " reply of the wrong length;";
        if (kind == 1 && !reply && vm.AbortFlag != -1) fault += " failed command without a failure;";
        if (kind == 3 && vm.AbortFlag == 0)
            for (int ch = 0; ch < 4; ++ch)
                if (!std::isfinite(vm.PeakArea[ch]) || !std::isfinite(vm.PeakHeight[ch]))
                    fault += " reading not a number;";
        if (vm.LinkState != LinkOnline && vm.LinkState != LinkFailed) fault += " link state neither online nor offline;";
        ++(vm.AbortFlag == 0 ? ended : failed);
        if (std::getenv("VYR_LINK_RANDOM_VERBOSE"))
            std::cout << "trial " << i << " " << kinds[kind] << " abort " << vm.AbortFlag << " prompts "
                      << op.shown.size() << "\n";
        if (!op.shown.empty()) ++withMessage;
        if (!fault.empty()) fault = "trial " + std::to_string(i) + " (" + kinds[kind] + "):" + fault;
        return fault;
    }

    // Clears every fault and brings the link back as an operator would: a
    // clean instrument must answer the handshake and a plain command.
    std::string Recover(int i) {
        engine().ClearFaults();
        engine().SetCarrierGas(true);
        engine().Stream().ClearRequests();
        if (!InstrumentIdle()) return "trial " + std::to_string(i) + ": instrument never fell silent";
        vm.AbortFlag = 0;
        vm.RunCancelled = 0;
        vm.EStopPending = 0;
        // Two tries: a loaded machine may miss one deadline; a link left
        // out of step misses both.
        std::string last;
        for (int attempt = 0; attempt < 2; ++attempt) {
            HurriedOperator op;
            vm.AbortFlag = 0;
            if (vm.LinkState != LinkOnline || Chance(10)) {
                OpenInstrumentPort();
                WaitMs(2000);  // a re-sent handshake's second answer lands and is cleared
            }
            if (vm.LinkState != LinkOnline) {
                last = "no way back online";
                continue;
            }
            const ReplyFrame r = SendInstrumentCommand(FourByte() ? 23 : 22, 1, 44);
            const QByteArray want = FourByte() ? vec::F({23, 1, 44, 23, 0}) : vec::F({22, 1, 44});
            if (r && *r == want && op.shown.empty()) return {};
            last = "clean exchange after recovery answered " + (r ? r->toHex(' ').toStdString() : std::string("nothing"));
            // A reply that came after its deadline, and its re-send's, may
            // still be on the way: let them land before the next try.
            WaitMs(2000);
        }
        return "trial " + std::to_string(i) + ": " + last;
    }
};

}  // namespace

TEST_F(LinkRandom, EveryExchangeEndsInAReplyAFailureOrACleanEnd) {
    const int iterations = EnvInt("VYR_LINK_RANDOM_ITERATIONS", 18);
    const int seed = EnvInt("VYR_LINK_RANDOM_SEED", 20261214);
    rng.seed(static_cast<uint32_t>(seed));
    QElapsedTimer clock;
    clock.start();
    int failures = 0, done = 0;
    const uint8_t types[] = {1, 15, 17};
    for (int block = 0; block < 3 && failures < 5; ++block) {
        UseType(types[block], 0.02);
        engine().Stream().SetPointNoise(0);
        {
            HurriedOperator op;
            OpenInstrumentPort();
        }
        ASSERT_EQ(vm.LinkState, LinkOnline) << "type " << int(types[block]);
        const int n = iterations / 3 + (block < iterations % 3 ? 1 : 0);
        for (int i = 0; i < n && failures < 5; ++i, ++done) {
            const std::string fault = Trial(done);
            if (!fault.empty()) {
                ++failures;
                ADD_FAILURE() << "seed " << seed << ", type " << int(types[block]) << ": " << fault;
            }
            const std::string back = Recover(done);
            if (!back.empty()) {
                ++failures;
                ADD_FAILURE() << "seed " << seed << ", type " << int(types[block]) << ": " << back;
            }
        }
    }
    std::cout << "[ link trial ] " << done << " exchanges (" << ended << " ended well, " << failed << " failed, "
              << withMessage << " with a message), seed " << seed << ", " << clock.elapsed() / 1000.0 << " s\n";
    EXPECT_EQ(done, iterations);
}
