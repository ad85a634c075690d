// Instrument conditions of the method (table Condition).
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "storage/LampMode.h"
#include "storage/LegacyFile.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"

namespace {

// For InstrID 17 or 18 the lamp tick of each channel is stored as a digit after the element name,
// and luwen carries no lamp mode.
bool LampInName() { return vm.InstrID == 17 || vm.InstrID == 18; }

// Column names indexed by channel 0 to 3, turned into QString by F.
const char* const kElement[4] = {"aElement", "bElement", "cElement", "dElement"};
const char* const kPmt[4] = {"apmt", "bPmt", "cPmt", "dPmt"};
const char* const kLamp[4] = {"azCurrent", "bzCurrent", "czCurrent", "dzCurrent"};
const char* const kAux[4] = {"ACurrent", "BCurrent", "cCurrent", "dCurrent"};

QString F(const char* name) { return QString::fromLatin1(name); }

// The condition row is the one whose apmt is set and nonzero. A value that cannot be read as a
// number does not count, so the edits below find the same row each time or add one.
bool IsRecord(Recordset& rs)
{
    const DbValue v = rs.Fields(QStringLiteral("apmt"));
    if (v.IsNull()) return false;
    try {
        return v.Dbl() != 0;
    } catch (const VbError&) {
        return false;
    }
}

}  // namespace

void frmMain::SaveCondition(const QString& FileName)
{
    SampleTable t(FileName, QStringLiteral("Condition"));
    t.EditFirstOrAddNew(IsRecord);
    Recordset& rs = t.Rs();
    // The "None" is written into vm itself, so empty channels read back as unused.
    for (int i = 0; i < 4; ++i)
        if (vm.ChannelElement[i].isEmpty()) vm.ChannelElement[i] = QStringLiteral("None");
    for (int i = 0; i < 4; ++i) {
        QString name = vm.ChannelElement[i];
        // For example, element "As" with Check1[0] at 1 is stored as "As1". A name of three or
        // more characters is stored unchanged.
        if (LampInName() && (name.size() == 1 || name.size() == 2))
            name += QString::number(Check1[i]->Value());
        rs.SetField(F(kElement[i]), name);
    }
    for (int i = 0; i < 4; ++i) rs.SetField(F(kPmt[i]), int(vm.PmtVoltage[i]));
    for (int i = 0; i < 4; ++i) rs.SetField(F(kLamp[i]), int(vm.LampCurrent[i]));
    for (int i = 0; i < 4; ++i) rs.SetField(F(kAux[i]), int(vm.AuxCurrent[i]));
    // For example, lamp mode 1 stores 201. LoadCondition subtracts 200 to get the mode back.
    rs.SetField(QStringLiteral("luwen"), LampInName() ? 200 : 200 + int(GetLampMode()));
    rs.SetField(QStringLiteral("Height"), vm.AtomizerHeight);
    rs.SetField(QStringLiteral("CarryGas"), int(vm.CarrierGas));
    rs.SetField(QStringLiteral("ScreenedGas"), int(vm.ShieldGas));
    rs.SetField(QStringLiteral("ReadTime"), int(vm.ReadSeconds));
    rs.SetField(QStringLiteral("DelayTime"), vm.DelaySeconds);
    rs.SetField(QStringLiteral("ChannelHB"), int(vm.ChannelMerge));
    t.CommitRow();
}

void frmMain::LoadCondition(const QString& FileName)
{
    FileFillScope filling;
    uint8_t mode = 0;
    const bool older = OlderLayoutSide();
    if (older) {
        // A failed older-layout read leaves the window as it was.
        if (!ReadOlderMeterCondition(FileName)) return;
        // The channels the stored measurement names are put in use.
        mode = OlderLampMode();
    } else {
        SampleTable t(FileName, QStringLiteral("Condition"));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        // Each row overwrites the values, so the last row decides.
        while (!rs.EOF_()) {
            for (int i = 0; i < 4; ++i) vm.PmtVoltage[i] = rs[F(kPmt[i])].Int();
            for (int i = 0; i < 4; ++i) vm.LampCurrent[i] = rs[F(kLamp[i])].Int();
            for (int i = 0; i < 4; ++i) vm.AuxCurrent[i] = rs[F(kAux[i])].Int();
            vm.FurnaceTemp = rs[QStringLiteral("luwen")].Int();
            vm.AtomizerHeight = rs[QStringLiteral("Height")].Sng();
            vm.CarrierGas = rs[QStringLiteral("CarryGas")].Int();
            vm.ShieldGas = rs[QStringLiteral("ScreenedGas")].Int();
            vm.ReadSeconds = rs[QStringLiteral("ReadTime")].Int();
            vm.DelaySeconds = rs[QStringLiteral("DelayTime")].Sng();
            for (int i = 0; i < 4; ++i) vm.ChannelElement[i] = rs[F(kElement[i])].Text();
            // For example, luwen 201 gives mode 1; for the lamp-in-name instruments the mode stays
            // 0.
            mode = LampInName() ? 0 : CByte(vm.FurnaceTemp - 200);
            vm.ChannelMerge = rs[QStringLiteral("ChannelHB")].Byte();
            rs.MoveNext();
        }
    }

    // Only the channels the instrument has, at most four; grid row i + 1 shows channel i.
    for (int i = 0; i < vm.ChannelCount && i < 4; ++i) {
        const QString& e = vm.ChannelElement[i];
        if (!e.isEmpty() && e != QLatin1String("None")) {
            if (LampInName()) {
                if (older) Check1[i]->setValue(i < 2 && OlderChannelNamed(i) ? 1 : 0);
                else Check1[i]->setValue(e.size() >= 3 ? int(Val(e.mid(2, 1))) : 0);
                vm.ChannelElement[i] = e.left(2);
                // For these instruments a channel is on only when its box is ticked.
                vm.ChannelOn[i] = Check1[i]->Value() != 0 ? vbTrue : vbFalse;
            } else {
                vm.ChannelOn[i] = vbTrue;
            }
            MSFlexGrid2->setTextMatrix(i + 1, 1, vm.ChannelElement[i]);
            MSFlexGrid2->setTextMatrix(i + 1, 2, QString::number(vm.LampCurrent[i]));
            MSFlexGrid2->setTextMatrix(i + 1, 3, QString::number(vm.AuxCurrent[i]));
        } else {
            vm.ChannelOn[i] = vbFalse;
            MSFlexGrid2->setTextMatrix(i + 1, 1, QStringLiteral("None"));
            MSFlexGrid2->setTextMatrix(i + 1, 2, QString());
            MSFlexGrid2->setTextMatrix(i + 1, 3, QString());
        }
    }

    // These instruments have no lamp-mode choice, so its options and line are hidden instead of
    // applying the mode.
    if (LampInName()) {
        Option4[0]->setVisible(false);
        Option4[1]->setVisible(false);
        Line3->setVisible(false);
    } else {
        SetLampMode(mode);
    }

    Text8[0]->setText(QString::number(vm.PmtVoltage[0]));
    Text8[1]->setText(QString::number(vm.CarrierGas));
    Text8[2]->setText(QString::number(vm.ShieldGas));
    Text8[3]->setText(SingleText(vm.AtomizerHeight));
    Text8[4]->setText(QString::number(vm.FurnaceTemp));
    Text8[5]->setText(QString::number(vm.ReadSeconds));
    Text8[6]->setText(SingleText(vm.DelaySeconds));
    Label15[0]->setText(SingleText(vm.DelaySeconds));
    // The end of the reading: for example, delay 2 s plus read 10 s shows 12.
    Label9[0]->setText(SingleText(vm.DelaySeconds + float(vm.ReadSeconds)));

    // A spinner follows its text only when the text is in its range; otherwise it keeps its
    // previous value.
    for (int i = 0; i < 7; ++i) {
        const double v = Val(Text8[i]->Text());
        if (v >= UpDown4[i]->Min && v <= UpDown4[i]->Max) UpDown4[i]->setValue(CInt(v));
    }
}

// Marks the condition row with cancelyn 1. Writing apmt as well lets a newly added row pass
// IsRecord when PmtVoltage[0] is nonzero.
void WriteCleanMark(const QString& FileName)
{
    SampleTable t(FileName, QStringLiteral("Condition"));
    t.EditFirstOrAddNew(IsRecord);
    t->SetField(QStringLiteral("apmt"), int(vm.PmtVoltage[0]));
    t->SetField(QStringLiteral("cancelyn"), 1);
    t.CommitRow();
}

// Returns cancelyn of the last row, or 1 when the table has no rows.
int16_t ReadCleanMark(const QString& FileName)
{
    SampleTable t(FileName, QStringLiteral("Condition"));
    Recordset& rs = t.Rs();
    int16_t mark = 1;
    if (rs.RecordCount() > 0) rs.MoveFirst();
    while (!rs.EOF_()) {
        mark = rs[QStringLiteral("cancelyn")].Int();
        rs.MoveNext();
    }
    return mark;
}
