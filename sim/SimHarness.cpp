/*
 * Runs an Engine behind a pseudo-terminal on a worker thread. The constructor opens the master
 * side, keeps the terminal side open in raw mode, makes a nonblocking wake pipe and ties the
 * engine's wakeup and clock to this harness before starting run. run polls the master and the pipe
 * with a timeout taken from the engine's next due output. It passes bytes it reads to Receive,
 * stamped with program time, and writes out whatever TakeDue returns. Disconnect and the
 * destructor stop the thread through stop_ and the pipe before closing descriptors.
 */
#include "SimHarness.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace vyrsim {

namespace {
qint64 SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// An unset, empty, unparsable or non-positive value gives 1, so "0.1" gives 0.1 and "abc" gives 1.
double EnvTimeScale() {
    const char* s = std::getenv("VYR_TIME_SCALE");
    if (!s || !*s) return 1.0;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    return (end != s && v > 0) ? v : 1.0;
}

SimHarness::SimHarness(Family family, double timeScale)
    : scale_(timeScale > 0 ? timeScale : EnvTimeScale()) {
    engine_.SetFamily(family);
    startNs_ = SteadyNs();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // On failure master_ stays -1, no thread starts, and Ok() reports false.
    if (master_ < 0) return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    device_ = QString::fromLocal8Bit(ptsname(master_));
    // Hold the terminal side open ourselves, so the line stays up between the
    // program's opens, and make it raw at once (no echo, no translation).
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ >= 0) {
        termios t{};
        if (tcgetattr(slave_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(slave_, TCSANOW, &t);
        }
    }
    // Without a pipe, wake does nothing and run polls only the master.
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
    const int fl = fcntl(master_, F_GETFL);
    // Nonblocking, so a read after poll cannot stall and the write loop can see EAGAIN.
    fcntl(master_, F_SETFL, fl | O_NONBLOCK);
    // Both hooks are set before the thread starts, so run never sees them missing.
    engine_.SetWakeup([this] { wake(); });
    engine_.SetClock([this] { return NowMs(); });
    thread_ = std::thread([this] { run(); });
}

SimHarness::~SimHarness() {
    stop_ = true;
    wake();
    if (thread_.joinable()) thread_.join();
    // The hooks are cleared only after the join, so the engine cannot call into a harness being
    // destroyed.
    engine_.SetWakeup({});
    engine_.SetClock({});
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    for (int fd : wakePipe_)
        if (fd >= 0) ::close(fd);
}

qint64 SimHarness::NowMs() const {
    // Real elapsed time divided by the scale: 1 s real at scale 10 is 100 program ms.
    return static_cast<qint64>((SteadyNs() - startNs_) / 1e6 / scale_);
}

void SimHarness::wake() {
    if (wakePipe_[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wakePipe_[1], &c, 1);
    }
}

void SimHarness::Disconnect() {
    stop_ = true;
    wake();
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    // The descriptors are marked closed so the destructor does not close them again.
    master_ = slave_ = -1;
}

// Checks every 2 ms against a real-time deadline that the time scale does not affect.
bool SimHarness::WaitForFrames(size_t n, int realMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (engine_.LogSize() < n) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void SimHarness::run() {
    char buf[512];
    while (!stop_) {
        int timeoutMs = -1;
        if (auto due = engine_.NextDueMs()) {
            const double realLeft = (*due - NowMs()) * scale_;
            // Program ms left times the scale, plus one so poll does not return just short of the
            // due time: 10 ms at scale 2 gives 21. With nothing pending, poll waits for bytes or a
            // wake.
            timeoutMs = realLeft <= 0 ? 0 : static_cast<int>(realLeft) + 1;
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        const int r = ::poll(fds, wakePipe_[0] >= 0 ? 2 : 1, timeoutMs);
        if (stop_) break;
        if (r > 0 && (fds[1].revents & POLLIN)) {
            // Several wakes may have queued, and they only serve to recompute the timeout.
            while (::read(wakePipe_[0], buf, sizeof buf) > 0) {}
        }
        if (r > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) engine_.Receive(QByteArray(buf, static_cast<int>(n)), NowMs());
        }
        // Runs on every pass, whatever ended the poll.
        const QByteArray out = engine_.TakeDue(NowMs());
        if (!out.isEmpty()) {
            qsizetype done = 0;
            while (done < out.size()) {
                // Continues partial writes from where they stopped. EAGAIN, EINTR or a zero write
                // waits up to 50 ms for room, and any other error drops the rest of this batch.
                const ssize_t w = ::write(master_, out.constData() + done, out.size() - done);
                if (w > 0) done += w;
                else if (w < 0 && errno != EAGAIN && errno != EINTR) break;
                else {
                    pollfd pw{master_, POLLOUT, 0};
                    ::poll(&pw, 1, 50);
                }
            }
        }
    }
}

}  // namespace vyrsim
