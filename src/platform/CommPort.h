#pragma once
// The serial control: port number, settings text, binary input of a given
// length, bytes waiting, discard, open state and output, on QSerialPort.
//
// COM n is the device named by the environment variable VYRWORK_COM<n> when
// it is set, else COM<n> on Windows and /dev/ttyS<n-1> elsewhere. A
// pseudo-terminal is a valid device: its refusal of modem-line calls is no
// failure.
#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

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
    // port number") when the device cannot be opened, 8005 ("Port already
    // open") when it already is, 380 on a bad settings text. Closing a closed
    // port fails with 8012.
    void setPortOpen(bool open);

    // Bytes waiting in the input buffer (reads what the driver holds first).
    int InBufferCount() const;
    // Only 0 is meaningful: discards every waiting byte.
    void setInBufferCount(int n);

    // Takes up to InputLen waiting bytes (all when InputLen is 0).
    QByteArray Input();
    // Writes the bytes at once. Fails with VbError 8018 on a closed port.
    void Output(const QByteArray& bytes);

    // Set when the device went away (the other end closed, cable pulled).
    bool Lost() const { return lost_; }

signals:
    void OnComm();  // bytes arrived

private:
    void pull() const;
    QSerialPort* port_ = nullptr;
    mutable QByteArray buffer_;
    bool lost_ = false;
};
