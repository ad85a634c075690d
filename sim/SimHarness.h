#pragma once
// The simulated instrument on a pseudo-terminal, served from its own thread.
// The program opens DevicePath() through its ordinary serial port
// (VYRWORK_COM<n>). The terminal is in raw mode from the start.
#include <QString>
#include <atomic>
#include <thread>

#include "SimEngine.h"

namespace vyrsim {

class SimHarness {
public:
    // timeScale: real ms per program ms (<= 0: VYR_TIME_SCALE or 1).
    explicit SimHarness(Family family = Family::ThreeByte, double timeScale = 0);
    ~SimHarness();
    SimHarness(const SimHarness&) = delete;
    SimHarness& operator=(const SimHarness&) = delete;

    bool Ok() const { return master_ >= 0; }
    QString DevicePath() const { return device_; }
    Engine& engine() { return engine_; }

    // Closes the instrument's side, as if the cable were pulled; the thread ends.
    void Disconnect();
    bool Disconnected() const { return master_ < 0; }

    // Waits (real time, no event loop) until the log holds n frames.
    bool WaitForFrames(size_t n, int realMs = 3000);

    // Program ms since start (the engine's clock).
    qint64 NowMs() const;
    // The steady clock (std::chrono::steady_clock, ns) at the engine's time 0,
    // to place the log's times beside another process's.
    qint64 StartNs() const { return startNs_; }

private:
    void run();
    void wake();

    Engine engine_;
    double scale_ = 1.0;
    int master_ = -1;
    int slave_ = -1;
    int wakePipe_[2] = {-1, -1};
    QString device_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    qint64 startNs_ = 0;
};

// VYR_TIME_SCALE as a number, 1 when unset or invalid.
double EnvTimeScale();

}  // namespace vyrsim
