#pragma once
// The serial control: port number, settings text, binary input of a given
// length, bytes waiting, discard, open state and output, on a POSIX terminal
// device (termios, non-blocking).
//
// COM n is the device named by the environment variable VYRWORK_COM<n> when
// it is set, else /dev/ttyS<n-1>. A pseudo-terminal is a valid device: its
// refusal of modem-line calls is no failure.
//
// Input is read by the event loop: each arrival is read at once, or, while
// the port gathers (a data stream), everything that came is read together
// at a steady pace, so that a stream of small pieces costs one wake-up per
// pace instead of one per piece.
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

class CommPort : public QObject {
    Q_OBJECT
public:
    explicit CommPort(QObject* parent = nullptr);
    ~CommPort() override;

    // Properties set as the original control's. They take effect at the next open.
    // (C++ forbids a member named as its class: the port number is PortNumber.)
    int PortNumber = 1;               // COM port number
    QString Settings = "9600,n,8,1";  // "baud,parity,data,stop"
    int InputLen = 0;                 // bytes returned by Input(); 0 = all waiting

    int CommPortNumber() const { return PortNumber; }
    void setCommPort(int n) { PortNumber = n; }
    void setSettings(const QString& s) { Settings = s; }
    void setInputLen(int n) { InputLen = n; }

    // Device path that port number n names.
    static QString DeviceForPort(int n);

    bool PortOpen() const;
    // Opens or closes the port. Opening fails with VbError 8002 ("Invalid
    // port number") when the device cannot be opened or another program
    // holds it, 8005 ("Port already open") when it already is, 380 on a bad
    // settings text. Closing a closed port fails with 8012.
    void setPortOpen(bool open);

    // Bytes waiting in the input buffer.
    int InBufferCount() const;
    // Only 0 is meaningful: discards every waiting byte, also those the
    // driver holds.
    void setInBufferCount(int n);

    // Takes up to InputLen waiting bytes (all when InputLen is 0).
    QByteArray Input();
    // Writes the bytes at once. Fails with VbError 8018 on a closed port.
    void Output(const QByteArray& bytes);

    // Set when the device went away (the other end closed, cable pulled).
    bool Lost() const { return lost_; }

    // While on, arrivals are read every `paceMs` (scaled by the program
    // clock) instead of one by one. Off reads what came and listens again.
    void SetGathering(bool on, int paceMs = 40);
    bool Gathering() const { return gathering_; }

signals:
    void OnComm();  // bytes arrived

private:
    // Reads everything the driver holds; true when bytes came.
    bool drain();
    void arrived();
    void markLost();
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* pace_ = nullptr;
    QByteArray buffer_;
    bool lost_ = false;
    bool gathering_ = false;
};

// Gathers the port's input for the life of the scope (a wait for the next
// frames of a data stream).
class GatherScope {
public:
    explicit GatherScope(CommPort& port, bool on = true) : port_(on ? &port : nullptr) {
        if (port_) port_->SetGathering(true);
    }
    ~GatherScope() {
        if (port_) port_->SetGathering(false);
    }
    GatherScope(const GatherScope&) = delete;
    GatherScope& operator=(const GatherScope&) = delete;

private:
    CommPort* port_;
};
