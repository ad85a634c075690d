// Measurement options (table MeasureCondition) and the pump programme
// (table FIACondition).
#include "state/VyrModule.h"
#include "storage/LegacyFile.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "ui/conditions/frmCondition.h"
#include "ui/main/frmMain.h"

namespace {

QString F(const char* name) { return QString::fromLatin1(name); }
// Field names keep their stored spelling and case. Index i pairs with BlankLimit[i], QcEnabled[i]
// and QcAction[i].
const char* const kBlank[4] = {"ablankj", "bblankj", "cblankj", "dblankj"};
const char* const kYesNo[5] = {"yesno1", "yesno2", "YesNo3", "YesNo4", "YesNo5"};
const char* const kAnswer[5] = {"answer1", "Answer2", "Answer3", "Answer4", "Answer5"};

// The record is the last row of the table, the one a load brings back; both
// writers edit it, and add it when the table is empty.
bool EditRecordOrAddNew(SampleTable& t)
{
    // The write check comes first, before the record is put in edit or add mode.
    RefuseOlderDatabaseWrite(t.Db().Path());
    Recordset& rs = t.Rs();
    // Returns true only when a new row was added; SaveMeasureCondition uses that to decide whether
    // the dialog's fields are written too.
    if (rs.RecordCount() > 0) {
        rs.MoveLast();
        rs.Edit();
        return false;
    }
    rs.AddNew();
    return true;
}

void WriteCommonFields(Recordset& rs)
{
    for (int i = 0; i < 4; ++i) rs.SetField(F(kBlank[i]), vm.BlankLimit[i]);
    rs.SetField(QStringLiteral("ClearTime"), int(vm.WashTime));
    rs.SetField(QStringLiteral("ClearNo"), int(vm.WashCount));
    // ClearType is always written as 0; the loader reads it and drops the value.
    rs.SetField(QStringLiteral("ClearType"), 0);
    // Fields sampo1..sampo6 take SamplerPos[1..6]; index 0 is not stored.
    for (int i = 1; i <= 6; ++i) rs.SetField(QStringLiteral("sampo%1").arg(i), int(vm.SamplerPos[i]));
    // Only para1..para6 are written here. para7 (QcLimit[6]) is written only by WriteDialogFields.
    for (int i = 0; i < 6; ++i) rs.SetField(QStringLiteral("para%1").arg(i + 1), vm.QcLimit[i]);
    for (int i = 0; i < 5; ++i) rs.SetField(F(kYesNo[i]), int(vm.QcEnabled[i]));
    for (int i = 0; i < 5; ++i) rs.SetField(F(kAnswer[i]), int(vm.QcAction[i]));
    rs.SetField(QStringLiteral("STDPoint"), int(vm.StdCheckPoint));
    rs.SetField(QStringLiteral("STDup"), vm.StdCheckLimit[0]);
    rs.SetField(QStringLiteral("STDdown"), vm.StdCheckLimit[1]);
    rs.SetField(QStringLiteral("ReStd"), int(vm.ReStdPoint));
    rs.SetField(QStringLiteral("reup"), vm.ReStdLimit[0]);
    rs.SetField(QStringLiteral("redown"), vm.ReStdLimit[1]);
    rs.SetField(QStringLiteral("ReStdNumber"), vm.ReStdInterval);
}

void WriteDialogFields(Recordset& rs, int autoBlankBox)
{
    rs.SetField(QStringLiteral("para7"), vm.QcLimit[6]);
    rs.SetField(QStringLiteral("ReadMode"), int(vm.PeakHeightMode));
    rs.SetField(QStringLiteral("AutoCurve"), int(vm.AutoCurveOn));
    rs.SetField(QStringLiteral("ReCurve"), int(vm.ReCurveOn));
    rs.SetField(QStringLiteral("STDYesNo"), int(vm.StdCheckOn));
    rs.SetField(QStringLiteral("autoblank"), autoBlankBox);
}

int AutoBlankBoxValue()
{
    // While the dialog is loaded its box value (0..2) is stored as it is; otherwise the flag gives
    // 0 or 1.
    if (frmCondition::Loaded()) return frmCondition::Get().Check3->Value();
    return vm.AutoBlankOn == vbTrue ? 1 : 0;
}

}  // namespace

void frmMain::SaveMeasureCondition(const QString& FileName)
{
    SampleTable t(FileName, QStringLiteral("MeasureCondition"));
    Recordset& rs = t.Rs();
    // An existing record keeps its stored dialog fields; only the common fields change.
    const bool added = EditRecordOrAddNew(t);
    WriteCommonFields(rs);
    // A record made here carries the values in force for the dialog's fields too.
    if (added) WriteDialogFields(rs, vm.AutoBlankOn == vbTrue ? 1 : 0);
    t.CommitRow();
}

void SaveMeasureConditionAll(const QString& FileName)
{
    SampleTable t(FileName, QStringLiteral("MeasureCondition"));
    Recordset& rs = t.Rs();
    EditRecordOrAddNew(t);
    WriteCommonFields(rs);
    // Unlike SaveMeasureCondition, this writes the dialog's fields on an existing record as well.
    WriteDialogFields(rs, AutoBlankBoxValue());
    t.CommitRow();
}

void frmMain::LoadMeasureCondition(const QString& FileName)
{
    FileFillScope filling;
    // The older side sets only vm values. The dialog's box, AutoBlankOn and Option10 keep what
    // they held.
    if (OlderLayoutSide()) {
        // No control is set: the panel keeps what the condition loader showed.
        ReadOlderMeasureCondition(FileName);
        return;
    }
    frmCondition& dlg = frmCondition::Get();
    {
        SampleTable t(FileName, QStringLiteral("MeasureCondition"));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        // Every row is read in turn, so the last row's values remain, which is the row the writers
        // edit.
        while (!rs.EOF_()) {
            for (int i = 0; i < 4; ++i) vm.BlankLimit[i] = rs[F(kBlank[i])].Sng();
            vm.WashTime = rs[QStringLiteral("ClearTime")].Int();
            vm.WashCount = rs[QStringLiteral("ClearNo")].Int();
            (void)rs[QStringLiteral("ClearType")].Byte();
            for (int i = 1; i <= 6; ++i) vm.SamplerPos[i] = rs[QStringLiteral("sampo%1").arg(i)].Int();
            for (int i = 0; i < 7; ++i) vm.QcLimit[i] = rs[QStringLiteral("para%1").arg(i + 1)].Sng();
            // para7 doubles as the dilution factor, converted with CInt.
            vm.DilutionFactor = CInt(vm.QcLimit[6]);
            for (int i = 0; i < 5; ++i) vm.QcEnabled[i] = rs[F(kYesNo[i])].Byte();
            for (int i = 0; i < 5; ++i) vm.QcAction[i] = rs[F(kAnswer[i])].Byte();
            vm.StdCheckPoint = rs[QStringLiteral("STDPoint")].Byte();
            vm.StdCheckLimit[0] = rs[QStringLiteral("STDup")].Sng();
            vm.StdCheckLimit[1] = rs[QStringLiteral("STDdown")].Sng();
            vm.ReStdPoint = rs[QStringLiteral("ReStd")].Byte();
            vm.ReStdLimit[0] = rs[QStringLiteral("reup")].Sng();
            vm.ReStdLimit[1] = rs[QStringLiteral("redown")].Sng();
            const DbValue number = rs[QStringLiteral("ReStdNumber")];
            // An empty ReStdNumber throws VbError 94 out of this loader; nothing here catches it.
            if (number.IsNull()) throw VbError(94);
            const QVariant raw = number.Raw();
            // A stored double is kept as a double; any other type is stored as a 16-bit integer
            // via CInt.
            if (raw.typeId() == QMetaType::Double) {
                vm.ReStdInterval = QVariant(raw.toDouble());
            } else {
                vm.ReStdInterval = QVariant::fromValue<int16_t>(CInt(number.Dbl()));
            }
            const int16_t autoblank = rs[QStringLiteral("autoblank")].Int();
            // The box accepts only 0, 1 or 2, so any other stored value throws 380 before the box
            // is set.
            if (autoblank < 0 || autoblank > 2) throw VbError(380, QStringLiteral("Invalid property value"));
            dlg.Check3->setValue(autoblank);
            const uint8_t autoCurve = rs[QStringLiteral("AutoCurve")].Byte();
            // AutoCurve must be 0 or 1 because it picks Option10[1 - value] below: 1 ticks
            // Option10[0] and 0 ticks Option10[1].
            if (autoCurve > 1) ThrowSubscript();
            vm.AutoCurveOn = autoCurve;
            vm.PeakHeightMode = rs[QStringLiteral("ReadMode")].Byte();
            vm.ReCurveOn = rs[QStringLiteral("ReCurve")].Byte();
            vm.StdCheckOn = rs[QStringLiteral("STDYesNo")].Byte();
            rs.MoveNext();
        }
    }
    // A box value of 2 also counts as on. With no rows, the box keeps its earlier value and
    // decides the flag.
    vm.AutoBlankOn = dlg.Check3->Value() != 0 ? vbTrue : vbFalse;
    dlg.Option10[1 - vm.AutoCurveOn]->setValue(true);
}

void SaveFIACondition(const QString& FileName)
{
    // Nothing is written while an older multi-file database is open.
    if (vm.LegacyFileOpen == 1) return;
    SampleTable t(FileName, QStringLiteral("FIACondition"));
    Database& db = t.Db();
    Recordset& rs = t.Rs();
    db.BeginTrans();
    // The old programme is removed and the new one written within one transaction, committed only
    // after the last row.
    db.DeleteAllRows(QStringLiteral("FIACondition"));
    // Type codes 15 and 16 always save eight steps, whatever StepCount held.
    if (vm.InstrID == 15 || vm.InstrID == 16) vm.StepCount = 8;
    // Automatic sampling is stored as 0 and manual as 1; the loader uses this value as the Option1
    // index.
    vm.FiaAutoMode = vm.AutoSampling == vbTrue ? 0 : 1;
    // The programme holds eleven steps at most.
    const int steps = vm.StepCount < 11 ? vm.StepCount : 11;
    for (int i = 0; i < steps; ++i) {
        rs.AddNew();
        rs.SetField(QStringLiteral("fiaAuto"), int(vm.FiaAutoMode));
        rs.SetField(QStringLiteral("StepID"), i);
        rs.SetField(QStringLiteral("Timer"), int(vm.StepTime[i]));
        rs.SetField(QStringLiteral("aRMP"), int(vm.StepSpeed[0][i]));
        rs.SetField(QStringLiteral("bRMP"), int(vm.StepSpeed[1][i]));
        rs.SetField(QStringLiteral("Read"), int(vm.StepRead[i]));
        rs.Update();
    }
    db.CommitTrans();
}

void frmMain::LoadFIACondition(const QString& FileName)
{
    FileFillScope filling;
    if (OlderLayoutSide()) {
        ReadOlderPumpProgramme(FileName);
        return;
    }
    int n = 0;
    {
        SampleTable t(FileName, QStringLiteral("FIACondition"));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            const uint8_t mode = rs[QStringLiteral("fiaAuto")].Byte();
            // StepID picks the slot, so rows may come in any order. A repeated StepID overwrites
            // its slot but still adds to n.
            const uint8_t k = rs[QStringLiteral("StepID")].Byte();
            if (k > 10) ThrowSubscript();
            const uint8_t time = rs[QStringLiteral("Timer")].Byte();
            const int16_t a = rs[QStringLiteral("aRMP")].Int();
            const int16_t b = rs[QStringLiteral("bRMP")].Int();
            const uint8_t read = rs[QStringLiteral("Read")].Byte();
            // The last row's fiaAuto wins; it is checked for range only after all rows are read.
            vm.FiaAutoMode = mode;
            vm.StepTime[k] = time;
            vm.StepSpeed[0][k] = a;
            vm.StepSpeed[1][k] = b;
            vm.StepRead[k] = read;
            ++n;
            rs.MoveNext();
        }
    }
    if (vm.FiaAutoMode > 1) ThrowSubscript();
    Option1[vm.FiaAutoMode]->setValue(true);
    // Type code 18 then ticks the third option as well.
    if (vm.InstrID == 18) Option1[2]->setValue(true);
    // No rows: automatic sampling gives 3 steps for type codes 17 and 18 and 2 for others; manual
    // gives 4.
    if (n == 0) {
        if (vm.AutoSampling == vbTrue)
            n = (vm.InstrID == 17 || vm.InstrID == 18) ? 3 : 2;
        else
            n = 4;
    }
    // A file with more rows than the programme holds (rows repeating a step)
    // never gives more steps than there are.
    constexpr int kMaxSteps = int(sizeof(vm.StepTime) / sizeof(vm.StepTime[0]));
    // n is capped at the StepTime array length, e.g. 20 rows against an 11-slot array give 11.
    vm.StepCount = uint8_t(n > kMaxSteps ? kMaxSteps : n);
}
