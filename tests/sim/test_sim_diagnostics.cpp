// The simulated instrument's replies for the maintenance tools.
#include <gtest/gtest.h>

#include <QList>
#include <algorithm>

#include "SimEngine.h"

using vyrsim::Engine;
using vyrsim::Family;

namespace {
QByteArray F(std::initializer_list<int> b) { return Engine::Bytes(b); }

// Feeds the frame at time t and returns what is due up to t + ms.
QByteArray Answer(Engine& e, const QByteArray& in, qint64 t = 0, qint64 ms = 100) {
    // The replies due by t + ms are taken here, so a later call at a later t sees only the replies
    // to its own frame.
    e.Receive(in, t);
    return e.TakeDue(t + ms);
}
}  // namespace

TEST(SimDiagnostics, ThreeByteLampPairsTakeTheNextValuesOfTheirPair) {
    Engine e;
    e.Diagnostics().SetLampSeries(0, {1000, 1001});
    e.Diagnostics().SetLampSeries(1, {2000});
    e.Diagnostics().SetLampSeries(2, {300});
    e.Diagnostics().SetLampSeries(3, {4000});
    // Each lamp value comes low byte first: 0xE8 + 3 * 256 = 1000 from series 0 and 0xD0 + 7 * 256
    // = 2000 from series 1, while series 2 and 3 are not read.
    EXPECT_EQ(Answer(e, F({31, 240, 240})), F({31, 0xE8, 3, 31, 0xD0, 7}));
    EXPECT_EQ(Answer(e, F({31, 240, 240}), 1000), F({31, 0xE9, 3, 31, 0xD0, 7}));
    EXPECT_EQ(Answer(e, F({31, 240, 240}), 2000), F({31, 0xE8, 3, 31, 0xD0, 7}));  // the series starts again
    // This frame is echoed unchanged, and afterwards the same request reads series 2 and 3
    // instead: 44 + 256 = 300 and 0xA0 + 15 * 256 = 4000.
    EXPECT_EQ(Answer(e, F({89, 255, 255}), 3000), F({89, 255, 255}));
    EXPECT_EQ(Answer(e, F({31, 240, 240}), 4000), F({31, 44, 1, 31, 0xA0, 15}));
}

TEST(SimDiagnostics, FourByteLampRepliesNameTheChannelsInTurn) {
    Engine e;
    e.SetFamily(Family::FourByte);
    e.Diagnostics().SetLampSeries(1, {1000});
    e.Diagnostics().SetLampSeries(3, {513});
    // A four-byte reply gives the channel, then the value high byte first, then 0: 3 * 256 + 232 =
    // 1000 for channel 1. Channels without a series are skipped, so channel 3 comes next.
    EXPECT_EQ(Answer(e, F({12, 0, 1, 12})), F({12, 1, 3, 232, 0}));
    EXPECT_EQ(Answer(e, F({12, 0, 1, 12}), 1000), F({12, 3, 2, 1, 0}));
    EXPECT_EQ(Answer(e, F({12, 0, 1, 12}), 2000), F({12, 1, 3, 232, 0}));

    // Without series: the lamps switched on.
    e.Diagnostics().ClearLampSeries();
    e.SetLampValue(2, 700);
    // The reply to the frame that lights lamp 2 is dropped. Only the lit lamp is named afterwards,
    // as 2 * 256 + 188 = 700 each time.
    Answer(e, F({31, 2, 1, 31}), 3000);
    EXPECT_EQ(Answer(e, F({12, 0, 1, 12}), 4000), F({12, 2, 2, 188, 0}));
    EXPECT_EQ(Answer(e, F({12, 0, 1, 12}), 5000), F({12, 2, 2, 188, 0}));
}

TEST(SimDiagnostics, ArmAndSyringeAnswerAgainWhenTheMoveEnds) {
    for (int c : {27, 29}) {
        Engine e;
        e.SetFamily(Family::FourByte);
        e.Diagnostics().SetMoveMs(2000);
        // The reply is the four-byte request followed by 0. The same five bytes come once straight
        // away and again when the 2000 ms move ends.
        const QByteArray echo = F({c, c == 27 ? 0 : 85, c == 27 ? 60 : 0, c, 0});
        QByteArray frame = echo.left(4);
        EXPECT_EQ(Answer(e, frame, 0, 1000), echo) << c;
        EXPECT_EQ(e.TakeDue(1900), QByteArray()) << c;
        EXPECT_EQ(e.TakeDue(2100), echo) << c;
    }
}

TEST(SimDiagnostics, MovingLampsStayNearTheirLevelAndRepeat) {
    auto run = [] {
        Engine e;
        e.Diagnostics().SetMovingLamps({2400, 1800, 0, 0});
        QList<int> a;
        for (int i = 0; i < 300; ++i) {
            const QByteArray r = Answer(e, F({31, 240, 240}), i * 1000);
            // The casts keep bytes above 127 from turning negative. The first lamp of the pair is
            // read low byte first.
            a << static_cast<uint8_t>(r[1]) + 256 * static_cast<uint8_t>(r[2]);
        }
        return a;
    };
    const QList<int> first = run();
    // Two fresh engines give the same 300 values, so the movement repeats from run to run.
    EXPECT_EQ(first, run());
    int lo = 99999, hi = 0;
    for (int v : first) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 2400 - 40);
    EXPECT_LE(hi, 2400 + 40);
    EXPECT_GT(hi - lo, 10);  // it moves
}
