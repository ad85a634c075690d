/*
 * Keeps one program clock whose time runs at real time divided by a scale factor, and builds on it
 * a repeating timer control and waits that run a nested event loop. The clock state is one
 * function-local static, built on first use, which reads VYR_TIME_SCALE and the time of day at
 * that moment. Each wait sits in a shared list while its loop runs; the list is checked when the
 * event dispatcher is about to block or when WakeWaiters queues a check, and each waiter quits its
 * own loop once done, abort or its deadline ends it.
 */
#include "platform/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTime>
#include <algorithm>
#include <QPointer>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
struct ClockState {
    double scale = 1.0;
    QElapsedTimer real;
    qint64 realBase = 0;       // real ms at the last change of scale
    double programBase = 0;    // program ms at that moment
    // Real milliseconds since local midnight when the state was built; Timer adds program time to
    // it, so only the time after start is scaled.
    double midnightOffsetMs = 0;
    ClockState() {
        real.start();
        if (const char* env = std::getenv("VYR_TIME_SCALE")) {
            const double s = std::atof(env);
            // Zero, negative or non-numeric values (atof gives 0) leave the scale at 1.0.
            if (s > 0) scale = s;
        }
        midnightOffsetMs = QTime(0, 0).msecsTo(QTime::currentTime());
    }
};
ClockState& Clock() {
    static ClockState c;
    return c;
}
}  // namespace

namespace VyrClock {
double Scale() { return Clock().scale; }

void SetScale(double scale) {
    if (!(scale > 0)) return;
    ClockState& c = Clock();
    const qint64 now = c.real.elapsed();
    // Folds the program time run at the old scale into programBase before the scale changes, so
    // NowMs stays continuous: at scale 2 with 1000 real ms since realBase, programBase grows by
    // 500.
    c.programBase += double(now - c.realBase) / c.scale;
    c.realBase = now;
    c.scale = scale;
}

int ScaledMs(int ms) {
    if (ms <= 0) return 0;
    // Rounding then clamping to 1..2e9 keeps a short positive duration from becoming a zero-length
    // timer and keeps the int cast in range: 3 ms at scale 0.1 gives 0.3, rounded to 0, returned
    // as 1.
    const double r = std::round(double(ms) * Clock().scale);
    if (r < 1) return 1;
    if (r > 2e9) return 2000000000;
    return static_cast<int>(r);
}

qint64 NowMs() {
    ClockState& c = Clock();
    return static_cast<qint64>(c.programBase + double(c.real.elapsed() - c.realBase) / c.scale);
}

double Timer() {
    const double ms = Clock().midnightOffsetMs + double(NowMs());
    // Wraps at 86400000 ms so the result stays in [0, 86400) seconds past midnight.
    return std::fmod(ms, 86400000.0) / 1000.0;
}
}  // namespace VyrClock

// ---------------------------------------------------------------- VbTimer

VbTimer::VbTimer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // a tick that comes while the handler of the last one still runs (it
        // waits inside) is dropped, never run nested
        if (inTick_) return;
        inTick_ = true;
        emit Timer();
        inTick_ = false;
    });
}

void VbTimer::apply() {
    timer_.stop();
    // Stopping first makes every apply restart the count; a disabled or zero interval leaves the
    // timer stopped.
    const int ms = Interval;
    if (Enabled && ms > 0) timer_.start(VyrClock::ScaledMs(ms));
}

// ---------------------------------------------------------------- waits

namespace {
struct Waiter {
    std::function<bool()> done, abort;
    QEventLoop* loop = nullptr;
    WaitEnd result = WaitEnd::Deadline;
    bool finished = false;
};
std::vector<Waiter*>& Waiters() {
    static std::vector<Waiter*> w;
    return w;
}
// True while a CheckAll is queued, so a burst of WakeWaiters calls queues one check; CheckAll
// clears it first.
bool g_checkQueued = false;

// done is tried before abort, so done wins when both hold; a finished waiter is never checked
// again and keeps its result.
void Check(Waiter* w) {
    if (w->finished) return;
    if (w->done && w->done()) {
        w->result = WaitEnd::Done;
    } else if (w->abort && w->abort()) {
        w->result = WaitEnd::Aborted;
    } else {
        return;
    }
    w->finished = true;
    w->loop->quit();
}

void CheckAll() {
    g_checkQueued = false;
    // copy: a condition may not start a wait, but be safe against changes
    const std::vector<Waiter*> all = Waiters();
    for (Waiter* w : all) Check(w);
}

void HookDispatcher() {
    // Remembers the dispatcher already connected so each is hooked once; QPointer turns null if it
    // is destroyed, letting a new one be hooked.
    static QPointer<QAbstractEventDispatcher> hooked;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d || hooked == d) return;
    hooked = d;
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] {
        if (!Waiters().empty()) CheckAll();
    });
}
}  // namespace

WaitEnd WaitUntil(std::function<bool()> done, int ms, std::function<bool()> abort) {
    if (done && done()) return WaitEnd::Done;
    if (abort && abort()) return WaitEnd::Aborted;
    // Both conditions are tried before any loop is built; zero ms ends at once, negative ms starts
    // no deadline timer.
    if (ms == 0) return WaitEnd::Deadline;
    HookDispatcher();

    QEventLoop loop;
    Waiter w;
    w.done = std::move(done);
    w.abort = std::move(abort);
    w.loop = &loop;

    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&w] {
        if (w.finished) return;
        Check(&w);                   // a last look: an answer that came with the deadline counts
        if (w.finished) return;
        w.result = WaitEnd::Deadline;
        w.finished = true;
        w.loop->quit();
    });
    if (ms > 0) deadline.start(VyrClock::ScaledMs(ms));

    Waiters().push_back(&w);
    // Runs all events until Check or the deadline quits this loop; a nested wait must return
    // before the one it runs inside can.
    loop.exec(QEventLoop::AllEvents);
    auto& all = Waiters();
    // Removed before the stack frame ends, so CheckAll never meets a pointer to a gone waiter.
    all.erase(std::remove(all.begin(), all.end(), &w), all.end());
    return w.result;
}

void WakeWaiters() {
    if (Waiters().empty() || g_checkQueued || !QCoreApplication::instance()) return;
    g_checkQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { CheckAll(); }, Qt::QueuedConnection);
}

void DoEvents() {
    // Posted events are sent first, then one processEvents pass handles what is pending.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

WaitEnd WaitMs(int ms, std::function<bool()> abort) {
    return WaitUntil({}, ms, std::move(abort));
}

int ActiveWaits() { return static_cast<int>(Waiters().size()); }
