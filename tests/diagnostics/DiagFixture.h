#pragma once
// The simulated instrument online for one type code, and helpers to act
// while a test's handler waits inside its loop.
#include <QTimer>
#include <functional>

#include "LinkFixture.h"
#include "link/Link.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

class DiagTest : public LinkTest {
protected:
    // Type `id` online: the port opened, handshake done, log cleared. The
    // scale leaves the 1000 ms wait for a second lamp frame 100 ms of real
    // time, room enough on a loaded machine.
    void Online(uint8_t id, double scale = 0.1) {
        UseType(id, scale);
        OpenInstrumentPort();
        ASSERT_EQ(vm.LinkState, LinkOnline);
        engine().ClearLog();
    }
    // Frames heard with command byte c, in order.
    QList<QByteArray> HeardCmd(uint8_t c) const {
        QList<QByteArray> out;
        for (const auto& f : Heard())
            if (static_cast<uint8_t>(f[0]) == c) out.append(f);
        return out;
    }
    static QByteArray F(std::initializer_list<int> b) { return vyrsim::Engine::Bytes(b); }
};

// Runs act once cond holds, checking from the event loop (so also inside
// the nested loops of a running test).
inline void When(std::function<bool()> cond, std::function<void()> act) {
    auto* t = new QTimer;
    t->setInterval(2);
    QObject::connect(t, &QTimer::timeout, [t, cond, act] {
        if (!cond()) return;
        t->stop();
        t->deleteLater();
        act();
    });
    t->start();
}
