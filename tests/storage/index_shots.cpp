// Pictures of the file index window and of the main window after a stored
// measurement is loaded, for a look by eye (not a test):
//   index_shots <out-dir>
// Builds an older multi-file database in a fresh program folder.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ListView.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/IndexForm.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"

namespace {

// Appends one row with only the given fields set, using the recordset's AddNew/SetField/Update
// sequence.
void Add(Database& db, const char* table, const QVariantMap& fields)
{
    auto rs = db.OpenRecordset(QString::fromLatin1(table));
    rs->AddNew();
    for (auto it = fields.begin(); it != fields.end(); ++it) rs->SetField(it.key(), it.value());
    rs->Update();
}

// Writes one stored measurement under FileNo `no` into the index, condition and standard tables,
// plus six SamplesMeasure rows. `k` scales every intensity.
void AddMeasurement(Database& db, int no, const QString& name, const QString& element, double k)
{
    Add(db, "Index", {{"FileName", name}, {"Date", "2009-05-12"}, {"FileNo", no}, {"Element", element},
                      {"LampCurrent", "60/30"}, {"Pmt", "280"}, {"Concentration", "0,1,2,4,8"}});
    Add(db, "MeterCondition", {{"FileNo", no}, {"Pmt", 280}, {"Height", 8.0}, {"azCurrent", 60}, {"ACurrent", 30},
                               {"bzCurrent", 70}, {"BCurrent", 35}, {"CarryGas", 400}, {"ScreenedGas", 900}});
    Add(db, "FIACondition", {{"FileNo", no}, {"Timer1", 10}, {"ARMP1", 100}, {"BRMP1", 120}, {"Read1", "Yes"}});
    Add(db, "MeasureCondition", {{"FileNo", no}, {"ReadTime", 12}, {"DelayTime", 1.0}, {"MeasureMode", "Std.Curve"},
                                 {"ReadMode", "HG."}, {"aunit", "μg/L"}, {"aTime", "二次"}, {"bTime", "一次"},
                                 {"aRSDCon", 1.0}, {"bRSDCon", 1.0}});
    // There are ten standard points: the first five hold these concentrations, the rest 0. The "a"
    // table bends by 1 − 0.03c, so with k = 1 and c = 8 the a intensity is 100·8·0.76 = 608, while
    // the b intensity is 800.
    const double conc[5] = {0.5, 1.0, 2.0, 4.0, 8.0};
    for (const char* table : {"aStandard", "bStandard"}) {
        QVariantMap r{{"FileNo", no}, {"Ka", 0.0}, {"Kb", 100.0 * k}, {"Kc", 0.0}, {"Kr", 1.0}};
        for (int i = 1; i <= 10; ++i) {
            const double c = i <= 5 ? conc[i - 1] : 0.0;
            const double bend = table[0] == 'a' ? 1.0 - 0.03 * c : 1.0;
            r.insert(QStringLiteral("STD%1").arg(i), c);
            r.insert(QStringLiteral("IF%1").arg(i), 100.0 * k * c * bend);
        }
        Add(db, table, r);
    }
    const char* names[] = {"自来水", "河水1", "河水2", "井水", "土壤提取液"};
    // Samples 1 to 5 scale with their ID: for ID 3, aIF is 240 and aConc is 2.4.
    for (int id = 1; id <= 5; ++id)
        Add(db, "SamplesMeasure", {{"FileNo", no}, {"ID", id}, {"measurekind", 16}, {"SampleID", QString::fromUtf8(names[id - 1])},
                                   {"ablank", 3.0}, {"bblank", 4.0}, {"aIF", 80.0 * id}, {"bIF", 120.0 * id},
                                   {"aConc", 0.8 * id}, {"bConc", 1.2 * id}, {"aunit", "μg/L"}, {"aCofficient", 1.0},
                                   {"bCofficient", 0.0}});
    // A separate row with ID 0 and measurekind 1 holds only the two blank values.
    Add(db, "SamplesMeasure", {{"FileNo", no}, {"ID", 0}, {"measurekind", 1}, {"ablank", 12.5}, {"bblank", 8.25}});
}

}  // namespace

// Builds the older database, fills four measurements, shows the main window over it and saves five
// pictures. It exits with 0 only if every picture was saved.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    const QString older = shots.Folder().File(QStringLiteral("Sample/老数据库.mdb"));
    // Stops with 1 if the host tool could not build the database.
    if (QProcess::execute(QStringLiteral(VYR_MKDATA_TOOL), {QStringLiteral(VYR_LEGACY_SCHEMA), older}) != 0) return 1;
    {
        // The block scope releases the database handle before the window opens the file.
        auto db = Database::Open(older);
        AddMeasurement(*db, 1, QStringLiteral("硒汞标准曲线"), QStringLiteral("Se-Hg"), 1.0);
        AddMeasurement(*db, 2, QStringLiteral("土壤砷锑"), QStringLiteral("As-Sb"), 1.5);
        AddMeasurement(*db, 3, QStringLiteral("铅"), QStringLiteral("-Pb"), 0.8);
        AddMeasurement(*db, 4, QStringLiteral("镉2009"), QStringLiteral("Cd-"), 2.0);
    }

    vm.InstrID = 3;
    vm.ChannelCount = 2;
    vm.InstrCfg[2] = 2;
    frmMain& f = frmMain::Get();
    vm.LinkState = 1;   // offline: no handshake at the showing
    vm.SampleFilePath = older;
    f.Label31->setText(older);
    // Marks the older database as the open file, alongside the path set in SampleFilePath and in
    // the label.
    vm.LegacyFileOpen = 1;
    vm.ChannelElement[0] = QStringLiteral("Se");
    vm.ChannelElement[1] = QStringLiteral("Hg");
    f.showMaximized();
    // The waits let the windows lay out and paint before each grab.
    WaitMs(300);

    ShowIndexFormModeless();
    IndexForm& index = IndexForm::Get();
    WaitMs(300);
    // `ok` is combined after each save, so every picture is still tried after an earlier failure.
    bool ok = index.grab().save(out + "/index_icons.png");
    // Switches to Option2 and selects the first list item before the second picture.
    index.Option2->setValue(true);
    index.ListView1->ClickItem(0);
    WaitMs(200);
    ok = index.grab().save(out + "/index_report.png") && ok;
    // Loads the selected stored measurement into the main window. The tab switches that follow
    // choose what the samples and standards pictures show.
    f.LoadAll_Click();
    WaitMs(300);
    ok = f.grab().save(out + "/main_after_load_tab0.png") && ok;
    f.SSTab1->setTab(1);
    f.SSTab2->setTab(2);
    WaitMs(300);
    ok = f.grab().save(out + "/main_after_load_samples.png") && ok;
    f.SSTab2->setTab(1);
    WaitMs(300);
    ok = f.grab().save(out + "/main_after_load_standards.png") && ok;
    std::printf("%s\n", ok ? "wrote" : "failed");
    frmMain::Unload();
    return ok ? 0 : 1;
}
