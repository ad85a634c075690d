/*
 * Moves the report settings between table SampleCondition of a sample file and the shared vm
 * variables: the twelve header texts, fourteen column switches, five decimal places and the report
 * style. LoadReportSettings reads every row into a local Settings and copies it into vm only after
 * the table is closed. A row that throws therefore leaves vm untouched. SaveReportSettings appends
 * one new row built from vm and stores it through CommitRow. Switch 9 is neither read nor written.
 */
#include "storage/ReportSettingsTable.h"

#include "platform/Values.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"

namespace {

// Fields of the twelve header texts, by ReportInfo index.
const char* const kTextFields[12] = {"wendu",  "shidu",   "reportid", "Type",
                                     "Source", "measure", "meno",     "TestCo",
                                     "fsco",   "sjco",    "fxname",   "jhname"};

// Holds one row; each row read overwrites the previous one, so the last row in stored order is
// what reaches vm.
struct Settings {
    QString info[12];
    uint8_t columns[15]{};
    uint8_t decimals[5]{};
    uint8_t multi = 0;
};

}  // namespace

void LoadReportSettings(const QString& FileName)
{
    SampleTable t(FileName, QStringLiteral("SampleCondition"));
    Recordset& rs = t.Rs();
    if (rs.RecordCount() == 0)
        return;
    Settings s;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        for (int i = 0; i < 12; ++i)
            s.info[i] = rs[QString::fromLatin1(kTextFields[i])].Text();
        // Fields Check1..Check9 hold switches 0..8, Check11..Check15 switches
        // 10..14; switch 9 is never stored.
        for (int i = 0; i <= 14; ++i) {
            if (i == 9)
                continue;
            // Index i maps to field Check(i+1): i 0 reads Check1, i 14 reads Check15, and i 9
            // would be Check10, which is skipped.
            s.columns[i] = rs[QStringLiteral("Check%1").arg(i + 1)].Byte();
        }
        const char* const places[5] = {"ifpoint", "concpoint", "sampleropoint", "rsdpoint",
                                       "SampleCy"};
        // Any byte is taken: the dialog accepts more places than its frame
        // advises (12 stays 12).
        for (int i = 0; i < 5; ++i)
            s.decimals[i] = rs[QString::fromLatin1(places[i])].Byte();
        s.multi = rs[QStringLiteral("ReportType")].Byte();
        rs.MoveNext();
    }
    // Closing before the copy means every field of every row has been read by now, so any failure
    // above has already thrown past the copy.
    t.Close();
    for (int i = 0; i < 12; ++i)
        vm.ReportInfo[i] = s.info[i];
    for (int i = 0; i <= 14; ++i)
        if (i != 9)
            vm.ReportColumns[i] = s.columns[i];
    for (int i = 0; i < 5; ++i)
        vm.ReportDecimals[i] = s.decimals[i];
    vm.ReportMultiElement = s.multi;
}

void SaveReportSettings(const QString& FileName)
{
    SampleTable t(FileName, QStringLiteral("SampleCondition"));
    Recordset& rs = t.Rs();
    rs.AddNew();
    // The stored order: testing laboratory (8) after the client (9).
    const int order[12] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11};
    for (int i : order) {
        const QString& text = vm.ReportInfo[i];
        rs.SetField(QString::fromLatin1(kTextFields[i]),
                    text.isEmpty() ? QStringLiteral("0") : text);
    }
    for (int i = 0; i <= 14; ++i)
        if (i != 9)
            rs.SetField(QStringLiteral("Check%1").arg(i + 1), int(vm.ReportColumns[i]));
    rs.SetField(QStringLiteral("ifpoint"), int(vm.ReportDecimals[0]));
    rs.SetField(QStringLiteral("concpoint"), int(vm.ReportDecimals[1]));
    rs.SetField(QStringLiteral("sampleropoint"), int(vm.ReportDecimals[2]));
    // Index 4 (SampleCy) is written before index 3 (rsdpoint); each still goes to its own field.
    rs.SetField(QStringLiteral("SampleCy"), int(vm.ReportDecimals[4]));
    rs.SetField(QStringLiteral("rsdpoint"), int(vm.ReportDecimals[3]));
    rs.SetField(QStringLiteral("ReportType"), int(vm.ReportMultiElement));
    // Stores the pending new row and commits any transaction opened deeper than the depth at which
    // the table opened.
    t.CommitRow();
    t.Close();
}
