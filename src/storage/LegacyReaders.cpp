// Reading one stored measurement of an older multi-file database.
#include "measure/CurveDisplay.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "storage/LegacyFile.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

#include <QSignalBlocker>
#include <functional>

namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

// Visits the rows of the chosen stored measurement in stored order; false
// when the reading failed, the table then noted as read in part (the file is
// closed again either way).
bool ForEachChosenRow(const QString& file, const char* table, const std::function<void(Recordset&)>& use)
{
    // The SampleTable lives only inside the try. A VbError thrown by the table itself or by `use`
    // stops the visit at that row. Whatever `use` stored for earlier rows is kept.
    try {
        SampleTable t(file, F(table));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            // Rows of other stored measurements are stepped over but never given to `use`.
            if (IsChosenFileNo(rs)) use(rs);
            rs.MoveNext();
        }
        return true;
    } catch (const VbError&) {
        UnreadTables::Note(F(table));
        return false;
    }
}

// A text compared with another: an empty field equals no text.
bool TextIs(const DbValue& v, const QString& text) { return !v.IsNull() && v.Text() == text; }

// Flag texts: "No" is off, anything else (an empty field too) is on.
uint8_t FlagOf(const DbValue& v) { return TextIs(v, vm.YesNoText[0]) ? 0 : 1; }

// A number compared with 0: an empty field is not above it.
bool Above0(const DbValue& v) { return !v.IsNull() && v.Sng() > 0; }

void ChannelCell(FlexGrid* g, int r, int c, int ch, const QString& text)
{
    g->setTextMatrix(r, c, text);
    g->setForeColorAt(r, c, vm.ChannelColor[ch]);
}

bool On(int ch) { return vm.ChannelOn[ch] == vbTrue; }

}  // namespace

// Type codes 2 and 4 take the newer side even when an older multi-file database is open.
bool OlderLayoutSide() { return vm.LegacyFileOpen == 1 && vm.InstrID != 2 && vm.InstrID != 4; }

bool IsChosenFileNo(const Recordset& rs) { return FieldIsNumber(rs, QStringLiteral("FileNo"), vm.LegacyFileNo); }

uint8_t OlderUnitIndex(const DbValue& v)
{
    // An empty field gives 9 without comparing. Otherwise the first matching k wins, so a unit
    // text listed twice maps to the lower index.
    if (v.IsNull()) return 9;
    const QString text = v.Text();
    for (uint8_t k = 0; k <= 8; ++k)
        if (vm.UnitText[k] == text) return k;
    return 9;
}

bool OlderChannelNamed(int ch)
{
    const QString& e = vm.LegacyFileElement[ch];
    return !e.isEmpty() && e != QLatin1String("None");
}

uint8_t OlderLampMode()
{
    const bool a = OlderChannelNamed(0), b = OlderChannelNamed(1);
    // Example: LegacyFileElement {"As", "None"} gives a true and b false, so the result is 1 (lamp
    // A alone).
    if (a && b) return 5;
    if (a) return 1;
    if (b) return 2;
    return 0;
}

void LoadStandardsByFileNo(uint8_t Channel)
{
    FileFillScope filling;
    // Any nonzero Channel reads channel B.
    const int ch = Channel == 0 ? 0 : 1;
    frmMain& f = frmMain::Get();
    try {
        {
            // The inner block ends the SampleTable before the derived flags and the grid are
            // worked on.
            SampleTable t(vm.SampleFilePath, ch == 0 ? QStringLiteral("aStandard") : QStringLiteral("bStandard"));
            // When no row has the chosen FileNo, GridCount[1] is set to 9 and no standard value is
            // changed.
            if (!t.FindFirst(IsChosenFileNo)) {
                t.Close();
                vm.GridCount[1] = 9;
                return;
            }
            Recordset& rs = t.Rs();
            // Not1..Not9 fill StdUsed[0..8]. STD and IF are read for ten points, but the loops
            // below use only the first nine.
            for (int k = 1; k <= 9; ++k) vm.StdUsed[ch][k - 1] = FlagOf(rs[QStringLiteral("Not%1").arg(k)]);
            for (int k = 1; k <= 10; ++k) vm.StdConc[ch][k - 1] = rs[QStringLiteral("STD%1").arg(k)].Sng();
            for (int k = 1; k <= 10; ++k) vm.StdIF[ch][k - 1] = rs[QStringLiteral("IF%1").arg(k)].Sng();
            vm.CoefA[ch] = rs[QStringLiteral("Ka")].Sng();
            vm.CoefB[ch] = rs[QStringLiteral("Kb")].Sng();
            vm.CoefC[ch] = rs[QStringLiteral("Kc")].Sng();
            vm.CorrR[ch] = rs[QStringLiteral("Kr")].Sng();
        }
        // A standard whose stored IF is not above 0 counts as unmeasured and is unticked, whatever
        // its Not flag said. StdMeasured has no channel index, so the channel loaded last decides
        // it.
        for (int k = 0; k <= 8; ++k) {
            if (vm.StdIF[ch][k] > 0) {
                vm.StdMeasured[k] = 1;
            } else {
                vm.StdMeasured[k] = 0;
                vm.StdUsed[ch][k] = 0;
            }
        }
        FlexGrid* g = f.MSFlexGrid1[1];
        for (int k = 0; k <= 8; ++k) {
            if (vm.StdMeasured[k] != 1) continue;
            // GridCount[1] ends as one past the highest measured point, e.g. points 0, 1 and 4
            // measured give 5. It is set before the On test, so it counts even when the channel is
            // off. With no point measured it keeps its earlier value.
            vm.GridCount[1] = int16_t(k + 1);
            if (!On(ch)) continue;
            // Channel B's boxes follow channel A's nine, at 9..17.
            VbCheckBox* box = f.Check2[ch * 9 + k];
            {
                // The box shows the stored state; its handler does not run.
                const QSignalBlocker quiet(box);
                box->setValue(vm.StdUsed[ch][k]);
            }
            // Channel A fills columns 2 and 3, channel B columns 7 and 8.
            ChannelCell(g, k + 1, 5 * ch + 2, ch, Format(vm.StdConc[ch][k], QStringLiteral("0.000")));
            ChannelCell(g, k + 1, 5 * ch + 3, ch, Format(vm.StdIF[ch][k], QStringLiteral("0.000")));
            ShowBackCalculated(uint8_t(ch), int16_t(k));
            g->setTextMatrix(k + 1, g->Cols() - 1, QString::number(vm.StdRepeatCount));
            // Curve results and the curve are redrawn after each measured point, so the last call
            // shows all of them.
            ShowCurveResults();
            DrawCalibrationCurve();
        }
    } catch (const VbError&) {
        // Grid rows and values set before the failure stay as they are.
        UnreadTables::Note(ch == 0 ? QStringLiteral("aStandard") : QStringLiteral("bStandard"));
    }
}

void LoadSamplesByFileNo()
{
    FileFillScope filling;
    frmMain& f = frmMain::Get();
    FlexGrid* g = f.MSFlexGrid1[0];
    // The count starts at 0 and is raised to the highest sample ID read below.
    vm.GridCount[0] = 0;
    // The grid is sized once, for the highest sample number the records give.
    const int last = HighestPlaceableId(vm.SampleFilePath, QStringLiteral("SamplesMeasure"), kMaxSamples,
                                        [](Recordset& rs) {
                                            // Only sample rows of the chosen measurement count
                                            // (measurekind 15 and above); lower kinds carry the
                                            // blanks.
                                            return IsChosenFileNo(rs) && rs[QStringLiteral("measurekind")].Int() >= 15;
                                        });
    // With no placeable row, the grid keeps its row count; the row check below still grows it row
    // by row.
    if (last > 0) g->setRows(last + 1);
    ForEachChosenRow(vm.SampleFilePath, "SamplesMeasure", [&](Recordset& rs) {
        // Each blank row overwrites the previous one, so the last in stored order is shown. Both
        // label arrays get the same text.
        if (rs[QStringLiteral("measurekind")].Int() < 15) {
            vm.StdBlankIF[0] = rs[QStringLiteral("ablank")].Sng();
            vm.StdBlankIF[1] = rs[QStringLiteral("bblank")].Sng();
            for (int ch = 0; ch < 2; ++ch) {
                const QString text = Format(vm.StdBlankIF[ch], QStringLiteral("0.000"));
                f.Label40[ch]->setText(text);
                f.Label34[ch]->setText(text);
            }
            return;
        }
        const int16_t n = rs[QStringLiteral("ID")].Int();
        // An ID outside 1..kMaxSamples throws. ForEachChosenRow catches it, notes the table and
        // stops, keeping the rows already filled.
        if (n < 1 || n > kMaxSamples) ThrowSubscript();
        const int i = n - 1;
        if (n > vm.GridCount[0]) vm.GridCount[0] = n;
        vm.SampleID[i] = rs[QStringLiteral("SampleID")].Text();
        vm.SampleBlank[0][i] = rs[QStringLiteral("ablank")].Sng();
        vm.SampleIF[0][i] = rs[QStringLiteral("aIF")].Sng();
        vm.SampleConc[0][i] = rs[QStringLiteral("aConc")].Sng();
        vm.SampleBlank[1][i] = rs[QStringLiteral("bblank")].Sng();
        vm.SampleIF[1][i] = rs[QStringLiteral("bIF")].Sng();
        vm.SampleConc[1][i] = rs[QStringLiteral("bConc")].Sng();
        vm.SampleUnit[i] = OlderUnitIndex(rs[QStringLiteral("aunit")]);
        const DbValue coefA = rs[QStringLiteral("aCofficient")], coefB = rs[QStringLiteral("bCofficient")];
        // A coefficient of B above 0 wins over A's. When neither is above 0, SampleCoef[i] keeps
        // its earlier value.
        if (Above0(coefA)) vm.SampleCoef[i] = coefA.Sng();
        if (Above0(coefB)) vm.SampleCoef[i] = coefB.Sng();
        // Example: aConc 2.0 with coefficient 0.5 becomes 4.0, times UnitFactor of the standard
        // unit to the sample unit.
        for (int ch = 0; ch < 2; ++ch)
            vm.SampleConc[ch][i] = vm.SampleConc[ch][i] / vm.SampleCoef[i] * UnitFactor(vm.StdUnit, vm.SampleUnit[i]);

        if (g->Rows() < vm.GridCount[0] + 1) g->setRows(vm.GridCount[0] + 1);
        g->setTextMatrix(n, 0, QString::number(n));
        g->setTextMatrix(n, 1, vm.SampleID[i]);
        g->setTextMatrix(n, 2, QString());
        g->setTextMatrix(n, 3, Format(vm.SampleCoef[i], QStringLiteral("0.000000")));
        g->setTextMatrix(n, 4, vm.UnitText[vm.SampleUnit[i]]);
        // Column 2 is always cleared and column 5 always shows 1 for rows read here.
        g->setTextMatrix(n, 5, QStringLiteral("1"));
        for (int ch = 0; ch < 2; ++ch) {
            if (!On(ch)) continue;
            ChannelCell(g, n, 6 + 3 * ch, ch, Format(vm.SampleBlank[ch][i], QStringLiteral("0.000")));
            ChannelCell(g, n, 7 + 3 * ch, ch, Format(vm.SampleIF[ch][i], QStringLiteral("0.000")));
            ChannelCell(g, n, 8 + 3 * ch, ch, Format(vm.SampleConc[ch][i], QStringLiteral("0.000000")));
        }
    });
}

void LoadRSDResultByFileNo()
{
    FileFillScope filling;
    FlexGrid* g = frmMain::Get().MSFlexGrid1[2];
    vm.GridCount[2] = 0;
    ForEachChosenRow(vm.SampleFilePath, "RSDResult", [&](Recordset& rs) {
        const int16_t n = rs[QStringLiteral("ID")].Int();
        // RSD rows are numbered 1..12; the grid row is selected before its cells are written.
        if (n < 1 || n > 12) ThrowSubscript();
        g->setRow(n);
        if (n > vm.GridCount[2]) vm.GridCount[2] = n;
        for (int ch = 0; ch < 2; ++ch) {
            vm.RsdIF[ch][n - 1] = rs[ChannelField(ch, "IF")].Sng();
            // RsdConc, RepeatRSD and RsdUnit have no row index, so every row overwrites them and
            // the last row read wins.
            vm.RsdConc[ch] = rs[ChannelField(ch, "Conc")].Sng();
            vm.RepeatRSD[ch] = rs[ChannelField(ch, "RSD")].Sng();
            vm.RsdUnit[ch] = OlderUnitIndex(rs[ChannelField(ch, "unit")]);
        }
        for (int ch = 0; ch < 2; ++ch)
            if (On(ch)) ChannelCell(g, n, 2 + ch, ch, Format(vm.RsdIF[ch][n - 1], QStringLiteral("0.000")));
    });
}

void LoadDLResultByFileNo()
{
    FileFillScope filling;
    FlexGrid* g = frmMain::Get().MSFlexGrid1[3];
    vm.GridCount[3] = 0;
    ForEachChosenRow(vm.SampleFilePath, "DLResult", [&](Recordset& rs) {
        const int16_t n = rs[QStringLiteral("ID")].Int();
        if (n < 1 || n > 21) ThrowSubscript();
        // IDs 1..11 are shown as grid rows. IDs 12..21 are only stored and do not raise
        // GridCount[3].
        if (n <= 11) {
            g->setRow(n);
            if (n > vm.GridCount[3]) vm.GridCount[3] = n;
            for (int ch = 0; ch < 2; ++ch) {
                vm.DlIF[ch][n - 1] = rs[ChannelField(ch, "IF")].Sng();
                vm.DlConc[ch][n - 1] = rs[ChannelField(ch, "Conc")].Sng();
                vm.DlValue[ch] = rs[ChannelField(ch, "DL")].Sng();
            }
            for (int ch = 0; ch < 2; ++ch)
                if (On(ch)) ChannelCell(g, n, 2 + ch, ch, Format(vm.DlIF[ch][n - 1], QStringLiteral("0.000")));
            return;
        }
        for (int ch = 0; ch < 2; ++ch) {
            vm.DlIF[ch][n - 1] = rs[ChannelField(ch, "IF")].Sng();
            vm.DlConc[ch][n - 1] = rs[ChannelField(ch, "Conc")].Sng();
        }
        for (int ch = 0; ch < 2; ++ch) {
            if (!On(ch)) continue;
            // IDs 12..21 also feed standard points 0..9 of each channel that is on, e.g. ID 15
            // goes to StdIF[ch][3].
            vm.StdIF[ch][n - 12] = vm.DlIF[ch][n - 1];
            vm.StdConc[ch][n - 12] = vm.DlConc[ch][n - 1];
        }
    });
}

bool ReadOlderMeterCondition(const QString& FileName)
{
    return ForEachChosenRow(FileName, "MeterCondition", [](Recordset& rs) {
        // Every chosen row overwrites these values, so the last in stored order is kept. Only
        // index 0 of PmtVoltage is set.
        vm.PmtVoltage[0] = rs[QStringLiteral("Pmt")].Int();
        vm.AtomizerHeight = rs[QStringLiteral("Height")].Sng();
        vm.LampCurrent[0] = rs[QStringLiteral("azCurrent")].Int();
        vm.AuxCurrent[0] = rs[QStringLiteral("ACurrent")].Int();
        vm.LampCurrent[1] = rs[QStringLiteral("bzCurrent")].Int();
        vm.AuxCurrent[1] = rs[QStringLiteral("BCurrent")].Int();
        vm.CarrierGas = rs[QStringLiteral("CarryGas")].Int();
        vm.ShieldGas = rs[QStringLiteral("ScreenedGas")].Int();
    });
}

bool ReadOlderPumpProgramme(const QString& FileName)
{
    // The older row holds one step; steps 2 to 5 take the same values.
    return ForEachChosenRow(FileName, "FIACondition", [](Recordset& rs) {
        const uint8_t time = rs[QStringLiteral("Timer1")].Byte();
        const int16_t a = rs[QStringLiteral("ARMP1")].Int();
        const int16_t b = rs[QStringLiteral("BRMP1")].Int();
        const uint8_t read = FlagOf(rs[QStringLiteral("Read1")]);
        // Slots 0..4 are the five steps. When several chosen rows exist, the last one's step
        // values remain.
        for (int k = 0; k <= 4; ++k) {
            vm.StepTime[k] = time;
            vm.StepSpeed[0][k] = a;
            vm.StepSpeed[1][k] = b;
            vm.StepRead[k] = read;
        }
    });
}

bool ReadOlderMeasureCondition(const QString& FileName)
{
    return ForEachChosenRow(FileName, "MeasureCondition", [](Recordset& rs) {
        vm.ReadSeconds = rs[QStringLiteral("ReadTime")].Int();
        vm.DelaySeconds = rs[QStringLiteral("DelayTime")].Sng();
        // Only a text equal to the first mode text gives 0. Any other text, an empty field
        // included, gives 1.
        vm.MeasureModeIndex = TextIs(rs[QStringLiteral("MeasureMode")], vm.MeasureModeText[0]) ? 0 : 1;
        vm.PeakHeightMode = TextIs(rs[QStringLiteral("ReadMode")], vm.WorkModeText[0]) ? 0 : 1;
        const DbValue unit = rs[QStringLiteral("aunit")];
        // Only the first six unit texts are tried. No match leaves StdUnit as it was.
        for (uint8_t k = 0; k <= 5; ++k)
            if (TextIs(unit, vm.UnitText[k])) {
                vm.StdUnit = k;
                break;
            }
        // Only that exact text gives curve type 0. Anything else, an empty field too, gives 1.
        vm.CurveType[0] = TextIs(rs[QStringLiteral("aTime")], QStringLiteral("一次")) ? 0 : 1;
        vm.CurveType[1] = TextIs(rs[QStringLiteral("bTime")], QStringLiteral("一次")) ? 0 : 1;
        vm.RsdConc[0] = rs[QStringLiteral("aRSDCon")].Sng();
        vm.RsdConc[1] = rs[QStringLiteral("bRSDCon")].Sng();
    });
}
