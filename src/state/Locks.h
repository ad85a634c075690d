#pragma once
// The busy lock and the link lock of the main window, and a file test.
//
// SetBusy(1) disables the main window for one exchange with the instrument
// (hourglass pointer); any other value releases it. The emergency stop on the
// toolbar stays usable while the busy lock is held.
//
// SetLinkState puts the main window's commands into one of three modes:
// 0 online and idle, 1 measuring (only the emergency stop and the stop stay
// live), 2 offline. Other values change nothing.
#include <QString>
#include <cstdint>

enum LinkUiMode : uint8_t { luOnline = 0, luMeasuring = 1, luOffline = 2 };

void SetBusy(uint8_t Busy);
void SetLinkState(uint8_t State);
// True while SetBusy(1) holds the lock.
bool IsBusy();
// True while SetLinkState(1) holds the run lock (a run or washing).
bool IsMeasuring();
// Holds the busy lock for a scope. It takes the lock only when no caller
// further out holds it, and releases it on leaving only when it took it, so an
// exchange nested in another (the emergency stop pressed during a download)
// never frees the outer holder's lock.
class BusyHold {
public:
    BusyHold() : took_(!IsBusy()) { if (took_) SetBusy(1); }
    ~BusyHold() { if (took_) SetBusy(0); }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;
private:
    bool took_;
};
// True when the file Path exists (no wild cards).
bool PathExists(const QString& Path);
