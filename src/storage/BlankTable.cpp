// Sample blanks: one row per blank row, key ID = blank row + 1.
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

void frmMain::SaveBlankData(const QString& FileName, int16_t Row)
{
    if (Row < 0 || Row > 10) ThrowSubscript();
    const int id = Row + 1;
    SampleTable t(FileName, QStringLiteral("BlankData"));
    t.EditFirstOrAddNew([id](Recordset& rs) { return FieldIsNumber(rs, QStringLiteral("ID"), id); });
    Recordset& rs = t.Rs();
    rs.SetField(QStringLiteral("ID"), id);
    rs.SetField(QStringLiteral("BlankID"), vm.BlankID[Row]);
    rs.SetField(QStringLiteral("BlankPl"), int(vm.BlankPl[Row]));
    rs.SetField(QStringLiteral("Repeat"), int(vm.BlankRepeat));
    for (int ch = 0; ch < 4; ++ch) rs.SetField(IntensityField(ch), vm.BlankIF[ch][Row]);
    t.CommitRow();
}

void frmMain::LoadBlankData(const QString& FileName)
{
    FileFillScope filling;
    // A file or table that cannot be opened, or a row that cannot be read,
    // ends the reading; the rows before it stay, and the table is noted as
    // read in part.
    try {
        SampleTable t(FileName, QStringLiteral("BlankData"));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            const int16_t id = rs[QStringLiteral("ID")].Int();
            // Rows 1 to 11 have an element; any other row ends the reading.
            if (id < 1 || id > 11) ThrowSubscript();
            const int k = id - 1;
            const QString name = rs[QStringLiteral("BlankID")].Text();
            const int16_t pl = rs[QStringLiteral("BlankPl")].Int();
            const int16_t rep = rs[QStringLiteral("Repeat")].Int();
            float iv[4];
            for (int ch = 0; ch < 4; ++ch) iv[ch] = rs[IntensityField(ch)].Sng();
            vm.BlankID[k] = name;
            vm.BlankPl[k] = pl;
            vm.BlankRepeat = rep;
            for (int ch = 0; ch < 4; ++ch) vm.BlankIF[ch][k] = iv[ch];
            rs.MoveNext();
        }
    } catch (const VbError&) {
        UnreadTables::Note(QStringLiteral("BlankData"));
    }
}
