/*
 * Drives a serial line through a raw, non-blocking POSIX terminal descriptor and buffers what it
 * reads for the program. Opening parses the settings text, opens and exclusively locks the device,
 * sets it raw and creates a read notifier and a pace timer; both call arrived, which drains the
 * driver into buffer_, emits OnComm when bytes came and wakes the clock's waits. While gathering,
 * the notifier is off and the pace timer drains at a steady interval instead. A read or write
 * failure marks the port lost: the descriptor closes, but the control stays open until
 * setPortOpen(false).
 */
#include "platform/CommPort.h"

#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Values.h"

namespace {

// Defaults are 9600 baud, no parity, 8 data bits, one stop bit.
struct PortSettings {
    speed_t speed = B9600;
    tcflag_t parity = 0;    // PARENB, PARODD, CMSPAR as the letter asks
    tcflag_t dataBits = CS8;
    bool twoStop = false;
};

// Only the rates in this table are accepted; any other, such as 14400, makes ParseSettings fail.
bool SpeedFor(int baud, speed_t& out) {
    static const struct { int baud; speed_t speed; } table[] = {
        {110, B110},       {300, B300},       {600, B600},       {1200, B1200},   {2400, B2400},
        {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400}, {57600, B57600},
        {115200, B115200}, {230400, B230400},
    };
    for (const auto& e : table)
        if (e.baud == baud) {
            out = e.speed;
            return true;
        }
    return false;
}

// "38400,n,8,1" -> settings; false on any malformed part.
bool ParseSettings(const QString& text, PortSettings& out) {
    // Each part is trimmed and the parity letter lowered, so "9600, E, 7, 1" parses like
    // "9600,e,7,1".
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || !SpeedFor(baud, out.speed)) return false;
    const QString par = parts[1].trimmed().toLower();
    if (par == "n") out.parity = 0;
    else if (par == "e") out.parity = PARENB;
    else if (par == "o") out.parity = PARENB | PARODD;
#ifdef CMSPAR
    else if (par == "m") out.parity = PARENB | PARODD | CMSPAR;
    else if (par == "s") out.parity = PARENB | CMSPAR;
#endif
    else return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return false;
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // bits - 5 maps 5..8 onto CS5..CS8: 7 data bits picks sizes[2], CS7.
    out.dataBits = sizes[bits - 5];
    const QString stop = parts[3].trimmed();
    if (stop == "1") out.twoStop = false;
    else if (stop == "1.5" || stop == "2") out.twoStop = true;  // the line knows 1.5 only with 5 data bits, as 2
    else return false;
    return true;
}

// Raw line: no echo, no line editing, no translation, bytes as they come.
bool Configure(int fd, const PortSettings& ps) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    // Clears size, parity, stop and hardware-flow bits before the chosen ones are set, so nothing
    // left by the device's earlier state survives.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
    t.c_cflag &= ~CMSPAR;
#endif
    // CLOCAL ignores the modem control lines; CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD | ps.dataBits | ps.parity | (ps.twoStop ? CSTOPB : 0);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (ps.parity) t.c_iflag |= INPCK;
    // A read returns as soon as one byte is there, with no inter-byte timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, ps.speed) != 0 || cfsetospeed(&t, ps.speed) != 0) return false;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

CommPort::CommPort(QObject* parent) : QObject(parent) {}

CommPort::~CommPort() {
    delete notifier_;  // before its descriptor goes
    if (fd_ >= 0) ::close(fd_);
}

QString CommPort::DeviceForPort(int n) {
    const QByteArray env = qgetenv(QStringLiteral("VYRWORK_COM%1").arg(n).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    // Device numbering starts at 0: port 1 is /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

// Open state is the notifier's existence, not fd_: a lost port has fd_ -1 but still counts as
// open.
bool CommPort::PortOpen() const { return notifier_ != nullptr; }

void CommPort::setPortOpen(bool open) {
    if (!open) {
        if (!notifier_) throw VbError(8012, "The device is not open");
        delete notifier_;
        notifier_ = nullptr;
        delete pace_;
        pace_ = nullptr;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        // The buffer and flags are reset so a later open starts empty.
        buffer_.clear();
        lost_ = false;
        gathering_ = false;
        return;
    }
    if (notifier_) throw VbError(8005, "Port already open");
    PortSettings ps;
    if (!ParseSettings(Settings, ps)) throw VbError(380, "Invalid property value");
    // The settings are checked first, so a bad settings text reports 380 even when the port number
    // is also bad.
    if (PortNumber < 1) throw VbError(8002, "Invalid port number");

    const QByteArray path = DeviceForPort(PortNumber).toLocal8Bit();
    // O_NONBLOCK keeps reads and writes from stalling the event loop; O_NOCTTY keeps the device
    // from becoming the controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw VbError(8002, "Invalid port number");
    // One program at a time on a line: another holder makes the port unusable here.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || !Configure(fd, ps)) {
        ::close(fd);
        // Closing the descriptor also drops any lock it took.
        throw VbError(8002, "Invalid port number");
    }
    // Discards bytes the driver held from before this open, in both directions.
    tcflush(fd, TCIOFLUSH);

    fd_ = fd;
    buffer_.clear();
    lost_ = false;
    gathering_ = false;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { arrived(); });
    // Created stopped; only SetGathering starts it.
    pace_ = new QTimer(this);
    pace_->setTimerType(Qt::PreciseTimer);
    connect(pace_, &QTimer::timeout, this, [this] { arrived(); });
}

bool CommPort::drain() {
    if (fd_ < 0 || lost_) return false;
    bool came = false;
    char chunk[4096];
    // Reads until the driver is empty, so one notifier wake takes everything that came.
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<int>(n));
            came = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // End of file or an error: the other end hung up or the device went away.
        markLost();
        break;
    }
    return came;
}

void CommPort::arrived() {
    const bool came = drain();
    if (came) emit OnComm();
    // Waits are woken on loss too, so they recheck their conditions even though no bytes came.
    if (came || lost_) WakeWaiters();
}

void CommPort::markLost() {
    // The control stays open as a real port does: output goes nowhere, no
    // input comes.
    lost_ = true;
    // The notifier is disabled before its descriptor closes.
    if (notifier_) notifier_->setEnabled(false);
    if (pace_) pace_->stop();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void CommPort::SetGathering(bool on, int paceMs) {
    // Ignored on a closed port or when the state would not change; on a lost port only the flag
    // changes.
    if (!notifier_ || on == gathering_) return;
    gathering_ = on;
    if (lost_) return;
    if (on) {
        notifier_->setEnabled(false);
        pace_->start(VyrClock::ScaledMs(paceMs));
    } else {
        pace_->stop();
        notifier_->setEnabled(true);
        // Reads at once what came during the last pace interval instead of waiting for the next
        // arrival.
        arrived();
    }
}

int CommPort::InBufferCount() const { return static_cast<int>(buffer_.size()); }

void CommPort::setInBufferCount(int n) {
    if (n != 0) return;
    // Draining first pulls the driver's bytes into buffer_ so the clear discards them too; no
    // OnComm is emitted for them.
    drain();
    buffer_.clear();
}

QByteArray CommPort::Input() {
    // InputLen of 0 or less, or above the count, takes everything: with 10 bytes waiting and
    // InputLen 4, four come back and six remain.
    const int n = (InputLen <= 0 || InputLen > buffer_.size()) ? static_cast<int>(buffer_.size()) : InputLen;
    QByteArray out = buffer_.left(n);
    buffer_.remove(0, n);
    return out;
}

void CommPort::Output(const QByteArray& bytes) {
    if (!notifier_) throw VbError(8018, "Operation valid only when the port is open");
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // Loops until every byte is written or the line is lost; on a port already lost nothing is
    // written and no error is thrown.
    while (left > 0 && !lost_) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
        if (n > 0) {
            p += n;
            left -= n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The driver's output buffer is full: a frame of a few bytes
            // never meets this on a working line; wait for room, briefly.
            pollfd w{fd_, POLLOUT, 0};
            // After one second without room, or on a poll error, returns with the rest unwritten.
            if (::poll(&w, 1, 1000) <= 0) return;
        } else {
            // A zero-byte write or any other error counts as the device gone.
            markLost();
            WakeWaiters();
        }
    }
}
