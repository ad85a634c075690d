#pragma once
// The one clock of the program, the timer control and the waits.
// Every duration given here is in the program's own milliseconds and is
// multiplied by the time scale (1.0 in the program; tests shorten it; the
// environment variable VYR_TIME_SCALE sets it at start).
#include <QObject>
#include <QTimer>
#include <functional>

namespace VyrClock {
double Scale();
void SetScale(double scale);   // > 0
int ScaledMs(int ms);          // real ms for ms program ms; at least 1 for ms > 0
qint64 NowMs();                // monotonic, in program ms (real time / scale)
double Timer();                // seconds since midnight in program time, like Timer
}

class VbTimer;
namespace vyr_detail {
// A property of the timer control: reads as its value, assignment applies it.
template <typename T>
class TimerProperty {
public:
    TimerProperty(VbTimer* owner, T v) : owner_(owner), v_(v) {}
    TimerProperty(const TimerProperty&) = delete;
    operator T() const { return v_; }
    TimerProperty& operator=(T v);
    TimerProperty& operator=(const TimerProperty& o) { return *this = T(o); }
private:
    friend class ::VbTimer;
    VbTimer* owner_;
    T v_;
};
}  // namespace vyr_detail

// The timer control: Interval in program ms (0 never fires), Enabled, event
// Timer(). Assigning Interval or Enabled (or the setters) restarts the count
// as the original did when the value changes. A tick is not delivered while
// the handler of the previous one is still running.
class VbTimer : public QObject {
    Q_OBJECT
public:
    explicit VbTimer(QObject* parent = nullptr);
    vyr_detail::TimerProperty<int> Interval{this, 0};
    vyr_detail::TimerProperty<bool> Enabled{this, true};
    void setInterval(int ms) { Interval = ms; }
    void setEnabled(bool on) { Enabled = on; }
    bool isActive() const { return timer_.isActive(); }
signals:
    void Timer();
private:
    template <typename T> friend class vyr_detail::TimerProperty;
    void apply();
    QTimer timer_;
    bool inTick_ = false;
};

namespace vyr_detail {
template <typename T>
TimerProperty<T>& TimerProperty<T>::operator=(T v) {
    if (v != v_) {
        v_ = v;
        owner_->apply();
    }
    return *this;
}
}  // namespace vyr_detail

enum class WaitEnd { Done, Deadline, Aborted };

// Runs a nested event loop until done() is true, the scaled deadline passes
// (ms < 0: no deadline), or abort() is true. The conditions are checked at
// the start, at each WakeWaiters() and whenever the event loop has handled
// its pending events and is about to sleep: no polling timer. done() wins
// over abort() when both hold. Window events run inside the wait.
WaitEnd WaitUntil(std::function<bool()> done, int ms, std::function<bool()> abort = {});
// Asks every running wait to check its conditions again (queued; safe from
// any slot of the program's thread).
void WakeWaiters();
// Processes pending events once.
void DoEvents();
// A plain pause of ms (scaled); Aborted if abort() became true, else Deadline.
WaitEnd WaitMs(int ms, std::function<bool()> abort = {});
// Number of waits running (nested), for tests and re-entrancy guards.
int ActiveWaits();
