// Emptying one table, and the tables of the current file after an element change.
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

void frmMain::Clear_DataBase(const QString& fnl, const QString& ct)
{
    RefuseOlderDatabaseWrite(fnl);
    SampleTable t(fnl, ct);
    // All rows go at once or none: a failure leaves the table as it was.
    t.Db().DeleteAllRows(ct);
}

void frmMain::ClearAllTables()
{
    static const char* const tables[] = {
        "Curve", "DLResult", "FIACondition", "MeasureCondition", "Condition", "RSDResult",
        "SamplesMeasure", "SamplePara", "SampleCondition", "SampleTest", "RepeatSample",
    };
    for (const char* table : tables)
        Clear_DataBase(vm.SampleFilePath, QString::fromLatin1(table));
}
