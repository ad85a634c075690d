#pragma once
// A run against the simulated instrument: type 1 online with short readings,
// a fresh sample file, two channels in use, the furnace lit, the stop flags
// clear and every result grid empty.
#include "LinkFixture.h"
#include "MeasurementStream.h"
#include "link/Link.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"
#include "support/WorkingLamps.h"

#include <QLabel>
#include <QTimer>
#include <QTest>

class RunTest : public LinkTest {
protected:
    void Online(uint8_t id = 1, int16_t readSeconds = 1, double scale = 0.02)
    {
        UseType(id, scale);
        OpenInstrumentPort();
        ASSERT_EQ(vm.LinkState, LinkOnline);
        SendDelayAndReadTime(0.0f, readSeconds);
        vm.ReadSeconds = readSeconds;
        vm.DelaySeconds = 0;
        f().tbToolBar->setCaption(18, QStringLiteral("熄火"));
        vm.FurnaceLit = vbTrue;
        vm.AbortFlag = 0;
        vm.StopAfterPoint = 0;
        vm.RunCancelled = 0;
        vm.EStopPending = 0;
        vm.PeakHeightMode = 0;
        vm.HgTrapMode = 0;
        for (FlexGrid* g : f().MSFlexGrid1)
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 1; c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
        file = folder->File(QStringLiteral("Sample/run.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        vm.SampleFilePath = file;
        for (int ch = 0; ch < 4; ++ch) {
            vm.ChannelElement[ch] = QStringLiteral("As");
            vm.StdBlankIF[ch] = 0;
        }
        CommitWorkingLamps(2);
        f().StatusBar1->setPanelText(8, QString());
        engine().ClearLog();
    }
    void CommitWorkingLamps(int count) { ::CommitWorkingLamps(f(), count); }
    frmMain& f() { return frmMain::Get(); }
    QString Cell(int grid, int r, int c) { return f().MSFlexGrid1[grid]->TextMatrix(r, c); }
    vyrsim::MeasurementStream& stream() { return engine().Stream(); }
    // Queues one reading per pair: channel A's and channel B's peak area.
    void QueueAreas(std::initializer_list<std::pair<double, double>> areas)
    {
        for (auto [a, b] : areas) {
            vyrsim::ExactReading r;
            r.area[0] = a;
            r.height[0] = 30000;
            r.area[1] = b;
            r.height[1] = 30000;
            stream().QueueExactReading(r);
        }
    }
    // Presses a flag button a moment into the next reading.
    static void During(int ms, std::function<void()> press) { QTimer::singleShot(ms, std::move(press)); }

    QString file;
};
