#include "platform/CommPort.h"

#include <QSerialPort>
#include <QStringList>

#include "platform/Clock.h"
#include "platform/Values.h"

namespace {

struct PortSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// "38400,n,8,1" -> settings; false on any malformed part.
bool ParseSettings(const QString& text, PortSettings& out) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) return false;
    out.baud = baud;
    const QString par = parts[1].trimmed().toLower();
    if (par == "n") out.parity = QSerialPort::NoParity;
    else if (par == "e") out.parity = QSerialPort::EvenParity;
    else if (par == "o") out.parity = QSerialPort::OddParity;
    else if (par == "m") out.parity = QSerialPort::MarkParity;
    else if (par == "s") out.parity = QSerialPort::SpaceParity;
    else return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return false;
    out.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts[3].trimmed();
    if (stop == "1") out.stopBits = QSerialPort::OneStop;
    else if (stop == "1.5") out.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2") out.stopBits = QSerialPort::TwoStop;
    else return false;
    return true;
}

}  // namespace

CommPort::CommPort(QObject* parent) : QObject(parent) {}

CommPort::~CommPort() {
    if (port_) port_->close();
}

QString CommPort::DeviceForPort(int n) {
    const QByteArray env = qgetenv(QStringLiteral("VYRWORK_COM%1").arg(n).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

bool CommPort::PortOpen() const { return port_ != nullptr; }

void CommPort::setPortOpen(bool open) {
    if (!open) {
        if (!port_) throw VbError(8012, "The device is not open");
        port_->close();
        port_->deleteLater();
        port_ = nullptr;
        buffer_.clear();
        lost_ = false;
        return;
    }
    if (port_) throw VbError(8005, "Port already open");
    PortSettings ps;
    if (!ParseSettings(Settings, ps)) throw VbError(380, "Invalid property value");
    if (PortNumber < 1) throw VbError(8002, "Invalid port number");

    auto* sp = new QSerialPort(this);
    sp->setPortName(DeviceForPort(PortNumber));
    if (!sp->open(QIODevice::ReadWrite)) {
        delete sp;
        throw VbError(8002, "Invalid port number");
    }
    // Line parameters: a pseudo-terminal takes them as any line does; its
    // refusal of modem-line calls (none are made here) would be no failure.
    sp->setBaudRate(ps.baud);
    sp->setParity(ps.parity);
    sp->setDataBits(ps.dataBits);
    sp->setStopBits(ps.stopBits);
    sp->setFlowControl(QSerialPort::NoFlowControl);
    sp->clearError();

    port_ = sp;
    buffer_.clear();
    lost_ = false;
    connect(sp, &QSerialPort::readyRead, this, [this] {
        pull();
        emit OnComm();
        WakeWaiters();
    });
    connect(sp, &QSerialPort::errorOccurred, this, [this, sp](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::ResourceError || port_ != sp) return;
        // The device went away (cable pulled, other end closed). The control
        // stays open as a real port does: output goes nowhere, no input comes.
        pull();
        lost_ = true;
        disconnect(sp, nullptr, this, nullptr);
        sp->close();
        WakeWaiters();
    });
}

void CommPort::pull() const {
    if (port_ && !lost_ && port_->isOpen() && port_->bytesAvailable() > 0)
        buffer_.append(port_->readAll());
}

int CommPort::InBufferCount() const {
    pull();
    return static_cast<int>(buffer_.size());
}

void CommPort::setInBufferCount(int n) {
    if (n != 0) return;
    pull();
    buffer_.clear();
}

QByteArray CommPort::Input() {
    pull();
    const int n = (InputLen <= 0 || InputLen > buffer_.size()) ? static_cast<int>(buffer_.size()) : InputLen;
    QByteArray out = buffer_.left(n);
    buffer_.remove(0, n);
    return out;
}

void CommPort::Output(const QByteArray& bytes) {
    if (!port_) throw VbError(8018, "Operation valid only when the port is open");
    if (lost_) return;
    port_->write(bytes);
    port_->flush();
}
