// Parameters, results and replicates of the unknown samples.
#include "storage/SampleTables.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"

#include <QDate>

namespace {

// Throws the subscript error for any v outside 0..hi inclusive. Each writer calls it before it
// reads any vm array at Row, so an index out of range never reaches the table.
void CheckRow(int v, int hi)
{
    if (v < 0 || v > hi) ThrowSubscript();
}

// These widen byte, short and float values into QVariant so that SetField gets a number: B(3)
// gives the int 3 rather than a character.
QVariant B(uint8_t v) { return QVariant(int(v)); }
QVariant I(int16_t v) { return QVariant(int(v)); }
QVariant S(float v) { return QVariant(v); }

}  // namespace

void SaveSamplePara(const QString& FileName, int16_t Row)
{
    CheckRow(Row, kMaxSamples - 1);
    // Stored keys start at 1: row 0 is record ID 1 and row 499 is ID 500, which still fits the
    // int16_t cast below.
    const int id = Row + 1;
    SampleTable t(FileName, QStringLiteral("SamplePara"));
    // Only ID is matched, so changing a row's SampleID edits the same record instead of adding a
    // second one.
    t.EditOnlyOrAddNew([id](Recordset& rs) { return FieldIsNumber(rs, QStringLiteral("ID"), id); });
    Recordset& rs = t.Rs();
    rs.SetField(QStringLiteral("ID"), I(int16_t(id)));
    rs.SetField(QStringLiteral("SampleID"), vm.SampleID[Row]);
    rs.SetField(QStringLiteral("unit"), B(vm.SampleUnit[Row]));
    rs.SetField(QStringLiteral("Shape"), I(vm.SampleShape[Row]));
    rs.SetField(QStringLiteral("cofficient"), S(vm.SampleCoef[Row]));
    rs.SetField(QStringLiteral("SampleCy"), S(vm.SampleCy[Row]));
    rs.SetField(QStringLiteral("volumes"), S(vm.SampleVolume[Row]));
    rs.SetField(QStringLiteral("SampleX"), S(vm.SampleX[Row]));
    rs.SetField(QStringLiteral("Repeat"), B(vm.RepeatCount[Row]));
    rs.SetField(QStringLiteral("SamplePo"), I(vm.SamplePo[Row]));
    rs.SetField(QStringLiteral("AutoXSrate"), S(vm.AutoXSrate[Row]));
    // Every field is set before this single commit; nothing of this row is stored until it runs.
    t.CommitRow();
}

void SaveSamplesMeasure(const QString& FileName, int16_t Row)
{
    CheckRow(Row, kMaxSamples - 1);
    const int id = Row + 1;
    // The date is read once, so the stored Date and the text put in SaveDateText[0] after the
    // commit name the same day even across midnight.
    const QDate today = QDate::currentDate();
    SampleTable t(FileName, QStringLiteral("SamplesMeasure"));
    t.EditOnlyOrAddNew([id](Recordset& rs) { return FieldIsNumber(rs, QStringLiteral("ID"), id); });
    Recordset& rs = t.Rs();
    rs.SetField(QStringLiteral("ID"), I(int16_t(id)));
    rs.SetField(QStringLiteral("SampleID"), vm.SampleID[Row]);
    for (int ch = 0; ch < 4; ++ch) {
        rs.SetField(ChannelField(ch, "blank"), S(vm.SampleBlank[ch][Row]));
        rs.SetField(IntensityField(ch), S(vm.SampleIF[ch][Row]));
        rs.SetField(ChannelField(ch, "Conc"), S(vm.SampleConc[ch][Row]));
    }
    rs.SetField(QStringLiteral("Date"), today);
    t.CommitRow();
    // This is set only after CommitRow returns, so a throwing commit leaves the previous text in
    // place.
    vm.SaveDateText[0] = ShortDate(today);
}

void SaveRepeatSample(const QString& FileName, int16_t Row, int16_t RepeatNo)
{
    CheckRow(Row, kMaxSamples - 1);
    // This return comes before RepeatNo is checked, so on a row with fewer than two repeats any
    // RepeatNo is accepted and nothing is written.
    if (vm.RepeatCount[Row] < 2) return;
    CheckRow(RepeatNo, kMaxSamples - 1);
    const int id = Row + 1;
    SampleTable t(FileName, QStringLiteral("RepeatSample"));
    // The key is the pair (ID, RepeatNo): replicate 2 of row 0 matches ID 1 with RepeatNo 2, and
    // each other replicate of that row gets its own record.
    t.EditOnlyOrAddNew([id, RepeatNo](Recordset& rs) {
        return FieldIsNumber(rs, QStringLiteral("ID"), id) && FieldIsNumber(rs, QStringLiteral("RepeatNo"), RepeatNo);
    });
    Recordset& rs = t.Rs();
    rs.SetField(QStringLiteral("ID"), I(int16_t(id)));
    rs.SetField(QStringLiteral("SampleID"), vm.SampleID[Row]);
    rs.SetField(QStringLiteral("SampleRepeat"), B(vm.RepeatCount[Row]));
    rs.SetField(QStringLiteral("RepeatNo"), I(RepeatNo));
    rs.SetField(QStringLiteral("repeatpo"), I(vm.RepeatPos[Row][RepeatNo]));
    for (int ch = 0; ch < 4; ++ch) {
        rs.SetField(IntensityField(ch), S(vm.RepeatIF[ch][Row][RepeatNo]));
        rs.SetField(ChannelField(ch, "Conc"), S(vm.RepeatConc[ch][Row][RepeatNo]));
        rs.SetField(ChannelField(ch, "RSD"), S(vm.RepeatRSDRow[ch][Row][RepeatNo]));
    }
    t.CommitRow();
}
