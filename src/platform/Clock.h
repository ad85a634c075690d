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
void SetScale(double scale);
int ScaledMs(int ms);          // at least 1 for ms > 0
qint64 NowMs();                 // monotonic, program milliseconds (unscaled back)
double Timer();                 // seconds since midnight, like the original's Timer
}

// The timer control: Interval in ms (0 never fires), Enabled, event Timer().
class VbTimer : public QObject {
    Q_OBJECT
public:
    explicit VbTimer(QObject* parent = nullptr);
    int Interval = 0;
    bool Enabled = true;
    void setInterval(int ms);
    void setEnabled(bool on);
signals:
    void Timer();
private:
    void apply();
    QTimer timer_;
};

enum class WaitEnd { Done, Deadline, Aborted };

// Runs a nested event loop until done() is true (checked first and at each
// WakeWaiters()), the scaled deadline passes (ms < 0: no deadline), or
// abort() is true. Window events run inside the wait. No polling.
WaitEnd WaitUntil(std::function<bool()> done, int ms, std::function<bool()> abort = {});
// Re-checks the conditions of every running wait (queued: safe from any slot).
void WakeWaiters();
// Processes pending events once.
void DoEvents();
// A plain pause of ms (scaled); returns early only on abort().
WaitEnd WaitMs(int ms, std::function<bool()> abort = {});
