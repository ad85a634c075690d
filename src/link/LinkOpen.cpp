// Link opening: configure and open the port for the frame family, run the
// handshake, go online or offline.
#include "link/Link.h"

#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// No reply to a handshake step; the exchange has already handled the failure.
struct HandshakeFailed {};

// Runs one exchange, including its single re-send, and stores the frame in ReplyBuf. A missing
// reply throws HandshakeFailed, which ends the opening through the catch below.
QByteArray Exchange(uint8_t Cmd, uint8_t P1, int16_t P2) {
    const ReplyFrame r = SendInstrumentCommand(Cmd, P1, P2);
    if (!r) throw HandshakeFailed{};
    vm.ReplyBuf = *r;
    return *r;
}

// Throws instead of reading past the end, so a reply too short for the byte examined fails the
// opening just like a missing reply.
uint8_t ByteAt(const QByteArray& f, int i) {
    if (f.size() <= i) throw HandshakeFailed{};  // shorter than the handshake examines
    return static_cast<uint8_t>(f[i]);
}

void ClosePort(CommPort& port) {
    if (port.PortOpen()) port.setPortOpen(false);
}

}  // namespace

void OpenInstrumentPort() {
    frmMain& f = frmMain::Get();
    CommPort& port = f.MSComm1;
    try {
        // LinkUnknown holds until a family branch decides the state; a type code in neither family
        // falls through to the offline branch.
        vm.LinkState = LinkUnknown;
        vm.ReplyTimedOut = 0;
        ClosePort(port);
        port.setCommPort(vm.ComPort);
        port.setInputLen(vm.CommReadLen);

        // Three-byte family at 38400 baud: a status reply carrying 15 in both bytes is confirmed
        // and the link goes online. Any other status byte is shown as an instrument error, and any
        // other first byte just closes the port.
        if (InGroup(vm.InstrID, itgThreeByteFrame)) {
            port.setSettings(QStringLiteral("38400,n,8,1"));
            port.setPortOpen(true);
            const QByteArray r = Exchange(cmd::CmdHandshake, 240, 240);
            if (ByteAt(r, 0) == cmd::ReplyStatus) {
                const uint8_t code = ByteAt(r, 1);
                if (code == 15 && ByteAt(r, 2) == 15) {
                    Exchange(cmd::CmdHandshakeConfirm, 255, 0);
                    vm.LinkState = LinkOnline;
                } else {
                    ShowInstrumentError(code);
                    ClosePort(port);
                    vm.LinkState = LinkFailed;
                }
            } else {
                ClosePort(port);
                vm.LinkState = LinkFailed;
            }
        } else if (InGroup(vm.InstrID, itgFourByteFrame)) {
            // Four-byte family at 9600 baud: any reply to the sampler-mode query brings the link
            // online. The frame [6, 0, Sampler4Fault, 6] only adds a warning; it does not fail the
            // link.
            port.setSettings(QStringLiteral("9600,n,8,1"));
            port.setPortOpen(true);
            const QByteArray r = Exchange(cmd::Cmd4SamplerMode, 0, 0);
            vm.LinkState = LinkOnline;
            if (r.size() >= 4 && static_cast<uint8_t>(r[0]) == 6 && static_cast<uint8_t>(r[1]) == 0 &&
                static_cast<uint8_t>(r[2]) == cmd::Sampler4Fault && static_cast<uint8_t>(r[3]) == 6)
                MsgBox(QString::fromUtf8(kSamplerFaultText), vbOKOnly, QString());
            // The four-channel type hides the third sampling option and sets sampling hardware and
            // mode to 0. Every other four-byte type shows that option and selects it, with
            // hardware and mode 2.
            if (vm.InstrID == itFourChannel) {
                f.Option1[2]->setVisible(false);
                f.Option1[2]->setValue(false);
                f.Option1[0]->setValue(true);
                vm.SamplingHardware = 0;
                vm.SamplingMode = 0;
            } else {
                f.Option1[2]->setVisible(true);
                f.Option1[2]->setValue(true);
                vm.SamplingHardware = 2;
                vm.SamplingMode = 2;
            }
        }
        // Other type codes: nothing is sent.

        if (vm.LinkState == LinkOnline) {
            // SetLinkState is called with 0 when online and with 2 otherwise, so failed handshakes
            // and linkless type codes both end up offline.
            SetLinkState(0);
        } else {
            vm.LinkState = LinkFailed;
            SetLinkState(2);
        }
    } catch (...) {
        // A retry from the handshake dialog that came online stands.
        if (vm.LinkState == LinkOnline) return;
        // Closing the port may itself throw; the error is swallowed so the offline state below is
        // still set.
        try {
            ClosePort(port);
        } catch (...) {
        }
        vm.LinkState = LinkFailed;
        SetLinkState(2);
    }
}
