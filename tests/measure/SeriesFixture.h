#pragma once
// Runs of the performance pages and the full automatic run against the
// simulated instrument: what the instrument was told, stops pressed at a
// chosen moment of a run, and rows read back from the sample file.
#include "RunFixture.h"
#include "link/Commands.h"
#include "platform/Database.h"
#include "platform/Prompt.h"

#include <QTimer>
#include <QPointer>
#include <map>

class SeriesTest : public RunTest {
protected:
    // These runs exchange hundreds of frames: a slower clock than the other
    // run tests keeps every reply wait well clear of a busy machine.
    void Online(uint8_t id = 1) { RunTest::Online(id, 1, 0.05); }
    // The autosampler position of every measurement started so far.
    QList<int> Positions()
    {
        QList<int> out;
        for (const QByteArray& fr : Heard())
            if (uint8_t(fr[0]) == cmd::CmdStartSampling) out.append(uint8_t(fr[1]));
        return out;
    }
    // Presses "停止" once `when` holds, checked while the run waits for the
    // instrument.
    void StopWhen(std::function<bool()> when)
    {
        auto* t = new QTimer(&f());
        t->setInterval(2);
        QObject::connect(t, &QTimer::timeout, t, [t, when] {
            if (!when()) return;
            vm.StopAfterPoint = vbTrue;
            t->stop();
            t->deleteLater();
        });
        t->start();
        stopTimers.append(t);
    }
    void TearDown() override
    {
        for (QPointer<QTimer>& t : stopTimers)
            if (t) t->deleteLater();
        RunTest::TearDown();
    }
    // The step strip's solution text (the cycle puts its sampling mode before it).
    QString Strip() { return f().Label8[0]->text(); }
    QString Panel8() { return f().StatusBar1->PanelText(8); }
    // Field values of a table's rows by ID.
    std::map<int, double> Column(const QString& table, const QString& field)
    {
        std::map<int, double> out;
        auto db = Database::Open(vm.SampleFilePath);
        auto rs = db->OpenRecordset(table);
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            out[(*rs)[QStringLiteral("ID")].Int()] = (*rs)[field].Dbl();
            rs->MoveNext();
        }
        return out;
    }

    QList<QPointer<QTimer>> stopTimers;
};
