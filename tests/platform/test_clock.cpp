/*
 * Tests VyrClock's scaled program time and the waits built on it. Each test runs at scale 0.01,
 * where 1 ms of real time counts as 100 ms of program time, and restores the previous scale
 * afterwards. WaitMs and WaitUntil keep serving events until their condition holds (Done), an
 * abort predicate holds (Aborted) or the program-time deadline passes (Deadline). WakeWaiters
 * prompts a re-check, though a condition changed by any event is seen without it. Waits can nest,
 * ActiveWaits counts them, and VbTimer fires at scaled intervals without re-entering a handler
 * that is still waiting.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { saved = VyrClock::Scale(); VyrClock::SetScale(0.01); }
    void TearDown() override { VyrClock::SetScale(saved); }
    // Overwritten in SetUp before any test body runs.
    double saved = 1.0;
};

TEST_F(ClockTest, ScaleShortensDurationsAndProgramTimeRunsFaster) {
    // 60000 × 0.01 = 600. For 10, 10 × 0.01 = 0.1, and the result is 1 rather than 0.
    EXPECT_EQ(VyrClock::ScaledMs(60000), 600);
    EXPECT_EQ(VyrClock::ScaledMs(10), 1) << "a positive wait never becomes 0";
    EXPECT_EQ(VyrClock::ScaledMs(0), 0);
    const qint64 t0 = VyrClock::NowMs();
    QElapsedTimer real;
    real.start();
    EXPECT_EQ(WaitMs(5000), WaitEnd::Deadline);
    const qint64 programMs = VyrClock::NowMs() - t0;
    // 4900 leaves 100 ms of program time, 1 ms real, of slack below the 5000.
    EXPECT_GE(programMs, 4900);
    EXPECT_LT(real.elapsed(), 1000) << "5 s of program time at scale 0.01";
}

TEST_F(ClockTest, WaitEndsOnTheAwaitedEventLongBeforeItsDeadline) {
    bool replied = false;
    QTimer::singleShot(20, [&] { replied = true; WakeWaiters(); });
    QElapsedTimer real;
    real.start();
    EXPECT_EQ(WaitUntil([&] { return replied; }, 600000), WaitEnd::Done);   // 6000 s real deadline
    EXPECT_LT(real.elapsed(), 2000);
}

TEST_F(ClockTest, ConditionChangedByAnyEventIsSeenWithoutAWakeUp) {
    bool replied = false;
    QTimer::singleShot(20, [&] { replied = true; });   // no WakeWaiters
    EXPECT_EQ(WaitUntil([&] { return replied; }, 600000), WaitEnd::Done);
}

TEST_F(ClockTest, WaitEndsAtItsDeadlineOrOnAbort) {
    EXPECT_EQ(WaitUntil([] { return false; }, 1000), WaitEnd::Deadline);
    bool stop = false;
    QTimer::singleShot(20, [&] { stop = true; WakeWaiters(); });
    // With a deadline of -1, this wait ends only through the abort predicate.
    EXPECT_EQ(WaitUntil([] { return false; }, -1, [&] { return stop; }), WaitEnd::Aborted);
    // already true at the start
    EXPECT_EQ(WaitUntil([] { return true; }, 1000, [] { return true; }), WaitEnd::Done) << "done wins over abort";
    EXPECT_EQ(WaitUntil([] { return false; }, 1000, [] { return true; }), WaitEnd::Aborted);
    // With a deadline of 0 and a false condition, the wait ends at once.
    EXPECT_EQ(WaitUntil([] { return false; }, 0), WaitEnd::Deadline);
}

TEST_F(ClockTest, ButtonClickDuringAWaitRunsAndCanAbortIt) {
    QPushButton stopButton;
    bool abortFlag = false;
    QObject::connect(&stopButton, &QPushButton::clicked, [&] { abortFlag = true; WakeWaiters(); });
    stopButton.show();
    QTimer::singleShot(20, [&] { QTest::mouseClick(&stopButton, Qt::LeftButton); });
    // The click is served inside the wait and sets abortFlag, so the wait returns Aborted instead
    // of running out its 600000 ms.
    EXPECT_EQ(WaitMs(600000, [&] { return abortFlag; }), WaitEnd::Aborted);
    EXPECT_TRUE(abortFlag);
}

TEST_F(ClockTest, NestedWaitsEachEndOnTheirOwnCondition) {
    bool outerDone = false, innerDone = false;
    WaitEnd inner = WaitEnd::Deadline;
    QTimer::singleShot(10, [&] {
        // Inside this handler only the outer wait is running.
        EXPECT_EQ(ActiveWaits(), 1);
        QTimer::singleShot(10, [&] { outerDone = true; WakeWaiters(); });
        QTimer::singleShot(30, [&] { innerDone = true; WakeWaiters(); });
        inner = WaitUntil([&] { return innerDone; }, 600000);
    });
    EXPECT_EQ(WaitUntil([&] { return outerDone; }, 600000), WaitEnd::Done);
    EXPECT_EQ(inner, WaitEnd::Done);
    EXPECT_TRUE(innerDone) << "the outer wait returns only after the inner one";
    EXPECT_EQ(ActiveWaits(), 0);
}

TEST_F(ClockTest, TimerControlFiresAtItsScaledIntervalAndNeverAtZero) {
    VbTimer t;
    int ticks = 0;
    QObject::connect(&t, &VbTimer::Timer, [&] { ++ticks; });
    t.Interval = 0;
    EXPECT_EQ(WaitMs(2000), WaitEnd::Deadline);
    EXPECT_EQ(ticks, 0) << "interval 0 never fires";
    EXPECT_FALSE(t.isActive());

    t.Interval = 1000;   // 10 ms real
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(WaitUntil([&] { return ticks >= 3; }, 60000), WaitEnd::Done);

    t.Enabled = false;
    EXPECT_FALSE(t.Enabled);
    const int seen = ticks;
    WaitMs(5000);
    EXPECT_EQ(ticks, seen) << "a disabled timer stays silent";

    // Re-enabling resumes ticking at the kept interval of 1000.
    t.setEnabled(true);
    EXPECT_TRUE(bool(t.Enabled));
    EXPECT_EQ(WaitUntil([&] { return ticks > seen; }, 60000), WaitEnd::Done);
    EXPECT_EQ(int(t.Interval), 1000);
}

TEST_F(ClockTest, TimerTickIsNotDeliveredWhileItsHandlerStillWaits) {
    VbTimer t;
    int depth = 0, maxDepth = 0, ticks = 0;
    QObject::connect(&t, &VbTimer::Timer, [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        // 3000 ms of program time spans three intervals. maxDepth staying 1 shows no tick entered
        // the handler again while it waited.
        WaitMs(3000);    // three intervals pass inside the handler
        --depth;
    });
    t.Interval = 1000;
    EXPECT_EQ(WaitUntil([&] { return ticks >= 3; }, 60000), WaitEnd::Done);
    t.Enabled = false;
    EXPECT_EQ(maxDepth, 1);
}
