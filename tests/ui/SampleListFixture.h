#pragma once
// The main window over a real sample file whose sample rows are written by
// the program's own writers and read into the sample grid by its loaders,
// and queries of the test's own to read the file back.
#include <QApplication>
#include <sqlite3.h>

#include "../measure/ReadingFixture.h"
#include "measure/Traces.h"
#include "platform/Files.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "support/WorkingLamps.h"

// One row of the file's answer to a query of the test's own, fields joined
// by "|", rows by ";" (Null as "").
inline QString QueryRows(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList fields;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    fields << (sqlite3_column_type(st, c) == SQLITE_NULL
                                   ? QString()
                                   : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                rows << fields.join(QLatin1Char('|'));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows.join(QLatin1Char(';'));
}

// Runs a statement of the test's own on the file (a trigger that refuses a
// write, for example).
inline bool Execute(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

class SampleListTest : public ReadingTest {
protected:
    void SetUp() override
    {
        ReadingTest::SetUp();
        if (IsSkipped()) return;
        // The operator's working lamps A and B, committed: leaving the
        // condition page commits the set-up again without a question.
        for (int ch = 0; ch < 4; ++ch) vm.ChannelElement[ch] = QStringLiteral("As");
        CommitWorkingLamps(*form, 2);
        // The sample page first: leaving another page may lay the grids out anew.
        form->SSTab1->setTab(1);
        form->SSTab2->setTab(2);
        file = folder->File(QStringLiteral("Sample/list.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        vm.SampleFilePath = file;
        FlexGrid& g = Samples();
        g.setRows(2);
        for (int c = 0; c < g.Cols(); ++c) {
            g.setTextMatrix(1, c, QString());
            g.setForeColorAt(1, c, 0);
        }
        g.setTextMatrix(1, 0, QStringLiteral("1"));
        g.setBackColorAt(1, 0, vbWindowBackground);
        for (int i = 0; i < 500; ++i) {
            vm.SampleID[i].clear();
            vm.RepeatCount[i] = 1;
            vm.SampleCoef[i] = vm.SampleCy[i] = vm.SampleVolume[i] = vm.SampleX[i] = vm.AutoXSrate[i] = 1;
            vm.SampleShape[i] = 0;
        }
        for (int ch = 0; ch < 4; ++ch) vm.StdMaxIF[ch] = 1e9f;
        form->SelRowCount = 0;
        form->SelFirstRow = form->SelLastRow = 0;
        form->CtrlSelActive = 0;
        for (int k = 0; k < 7; ++k) form->EditOpen[k] = form->EditRow[k] = form->EditCol[k] = 0;
        form->LastGrid = 0;
        form->TempDeleteSaved = 0;
        form->EmptyHeldRows();
        vm.GridRow[0] = 1;
        vm.GridCount[0] = 0;
    }
    void TearDown() override
    {
        form->Text9->setVisible(false);
        form->Combo5->setVisible(false);
        form->Command1->setVisible(false);
        ReadingTest::TearDown();
    }

    FlexGrid& Samples() { return *form->MSFlexGrid1[0]; }

    // Sample rows 1..n named S1..Sn, each with parameters, a result whose
    // channel-A intensity is 10 x row, and a channel-A trace whose points
    // are 100 x row; written into the file and read back into the grid.
    void WriteSamples(int n)
    {
        for (int r = 1; r <= n; ++r) {
            const int i = r - 1;
            vm.SampleID[i] = QStringLiteral("S%1").arg(r);
            vm.SamplePo[i] = int16_t(r);
            vm.SampleIF[0][i] = float(10 * r);
            vm.SampleConc[0][i] = float(r);
            SaveSamplePara(file, int16_t(i));
            SaveSamplesMeasure(file, int16_t(i));
            Trace(r, float(100 * r));
            SaveMonitorData(samSample, int16_t(r), 0, 1);
        }
        Load();
    }
    void Load()
    {
        form->LoadSamplePara(file);
        form->LoadSamplesMeasure(file);
        form->LoadRepeatSample(file);
    }
    // A trace of three points of `value`.
    static void Trace(int, float value)
    {
        vm.TracePoints = 3;
        for (int k = 0; k < 3; ++k) vm.Trace[0][k] = value;
    }
    // The first point of the sample trace recorded for row r (0 when none).
    float TraceOf(int r)
    {
        vm.Trace[0][0] = 0;
        LoadMonitorData(samSample, int16_t(r), 0, 1);
        return vm.Trace[0][0];
    }
    QStringList Names()
    {
        QStringList names;
        for (int r = 1; r < Samples().Rows(); ++r) names << Samples().TextMatrix(r, 1);
        return names;
    }
    QStringList Numbers()
    {
        QStringList numbers;
        for (int r = 1; r < Samples().Rows(); ++r) numbers << Samples().TextMatrix(r, 0);
        return numbers;
    }
    QString Rows(const QString& sql) { return QueryRows(file, sql); }
    QString file;
};
