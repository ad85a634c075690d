#pragma once
// Sample rows against the simulated instrument: type 1 online with a quick
// two-step pump programme (step 0 at 90 and 50 rpm with automatic
// sampling), channel A alone on a straight line of slope 10 (intensity 10
// gives concentration 1), rows named as given with position = row number,
// no row chosen, the sample file's tables readable.
#include "RunFixture.h"
#include "platform/Database.h"
#include "ui/results/ResultGrids.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

class SampleRowsTest : public RunTest {
protected:
    void Rows(std::initializer_list<const char*> ids, uint8_t type = 1)
    {
        // A slower clock than the other runs' tests: these runs make many
        // exchanges, each of which must hold on a loaded machine.
        Online(type, 1, 0.05);
        stream().SetSamplerMoveMs(200);
        f().Init_Grid(2);   // the grids of a two-channel instrument
        vm.AutoSampling = vbTrue;
        vm.StepCount = 2;
        vm.StepTime[0] = 2;
        vm.StepTime[1] = 3;
        vm.StepRead[0] = 0;
        vm.StepRead[1] = 1;
        vm.StepSpeed[0][0] = 90;
        vm.StepSpeed[1][0] = 50;
        vm.StepSpeed[0][1] = 100;
        vm.StepSpeed[1][1] = 120;
        CommitWorkingLamps(1);
        for (int ch = 0; ch < 4; ++ch) {
            vm.CurveType[ch] = 0;
            vm.CoefA[ch] = 10;
            vm.CoefB[ch] = 0;
            vm.StdMaxIF[ch] = 100000;
            vm.SampleBlankIF[ch] = 0;
            vm.ChannelColor[ch] = 0xC0 + ch;
        }
        vm.StdUnit = 0;
        for (int i = 0; i < 500; ++i) {
            vm.SampleID[i].clear();
            vm.RepeatCount[i] = 1;
            vm.SampleCoef[i] = 1;
            vm.AutoXSrate[i] = 1;
            vm.SampleUnit[i] = 0;
            vm.SamplePo[i] = int16_t(i + 1);
            vm.SampleCy[i] = 0;
            vm.SampleX[i] = 1;
            vm.SampleVolume[i] = 0;
        }
        FlexGrid* g = f().MSFlexGrid1[0];
        g->setRows(int(ids.size()) + 1);   // one grid row per sample row
        f().UnmarkAllSampleRows();
        for (int r = 1; r < g->Rows(); ++r) g->setTextMatrix(r, 0, QString::number(r));
        f().SelStartRow = 0;
        f().SelEndRow = 0;
        f().SelRowCount = 0;
        f().CtrlSelActive = 0;
        int i = 0;
        for (const char* id : ids) {
            vm.SampleID[i] = QString::fromUtf8(id);
            g->setTextMatrix(i + 1, 1, vm.SampleID[i]);
            ++i;
        }
        for (int r = 1; r < f().MSFlexGrid3->Rows(); ++r)
            for (int c = 1; c < f().MSFlexGrid3->Cols(); ++c) f().MSFlexGrid3->setTextMatrix(r, c, QString());
        vm.GridRow[0] = 1;
        vm.GridCount[0] = 0;
        vm.GridCount[6] = 11;   // the sample blanks are done
        vm.AutoBlankOn = 0;
        vm.ReCurveOn = 0;
        vm.AutoDiluteRunning = 0;
        for (uint8_t& on : vm.QcEnabled) on = 0;
        for (uint8_t& a : vm.QcAction) a = 0;
        f().FullAutoSampleRun = 0;
        f().Show_Hide_Repeat->setEnabled(false);
        f().SSTab1->setTab(0);
    }

    // An earlier result of channel A in row r.
    void Earlier(int r, float intensity)
    {
        FlexGrid* g = f().MSFlexGrid1[0];
        g->setTextMatrix(r, SampleCol::Blank(0), QStringLiteral("0.000"));
        g->setTextMatrix(r, SampleCol::Intensity(0), Format(intensity, QStringLiteral("0.000")));
        g->setTextMatrix(r, SampleCol::Conc(0), Format(intensity / 10, QStringLiteral("0.000000")));
        vm.SampleIF[0][r - 1] = intensity;
        vm.SampleConc[0][r - 1] = intensity / 10;
        if (vm.GridCount[0] < r) vm.GridCount[0] = int16_t(r);
    }

    // Positions of the sampling starts heard.
    QList<int> Positions()
    {
        QList<int> out;
        for (const QByteArray& fr : Heard())
            if (uint8_t(fr[0]) == 60) out.append(uint8_t(fr[1]));
        return out;
    }
    // Pump A's and B's speed of step 0 in force at each sampling start.
    QList<QList<int>> Speeds()
    {
        QList<QList<int>> out;
        int a = -1, b = -1;
        for (const QByteArray& fr : Heard()) {
            const int c = uint8_t(fr[0]);
            if (c == 37) a = uint8_t(fr[1]);
            if (c == 38) b = uint8_t(fr[1]);
            if (c == 60) out.append({a, b});
        }
        return out;
    }
    void QueueA(std::initializer_list<double> areas)
    {
        for (double a : areas) QueueAreas({{a, 0}});
    }

    // A field of the record of `table` whose ID is id (and RepeatNo, when
    // given); empty when there is none.
    QVariant Stored(const QString& table, int id, const QString& field, int repeatNo = -1)
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(table);
        if (rs->RecordCount() > 0) rs->MoveFirst();
        for (; !rs->EOF_(); rs->MoveNext()) {
            if (rs->Fields(QStringLiteral("ID")).Int() != id) continue;
            if (repeatNo >= 0 && rs->Fields(QStringLiteral("RepeatNo")).Int() != repeatNo) continue;
            return rs->Fields(field).Raw();
        }
        return {};
    }
    int Records(const QString& table)
    {
        auto db = Database::Open(file);
        return db->OpenRecordset(table)->RecordCount();
    }

    // Every distinct text the step strip shows while the test runs.
    struct StripWatch {
        QTimer timer;
        QStringList seen;
        explicit StripWatch(QLabel* l, std::function<void(const QString&)> onNew = {})
        {
            timer.setInterval(1);
            QObject::connect(&timer, &QTimer::timeout, [this, l, onNew] {
                const QString t = l->text();
                if (!t.isEmpty() && (seen.isEmpty() || seen.last() != t)) {
                    seen.append(t);
                    if (onNew) onNew(t);
                }
            });
            timer.start();
        }
    };

    QString Sample(int r, int c) { return Cell(0, r, c); }
};
