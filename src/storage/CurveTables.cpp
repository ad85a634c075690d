// Calibration points (table Curve) and replicate readings of the standards
// (table RepeatStd).
#include "measure/CurveDisplay.h"
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "storage/LegacyFile.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "measure/frmStdRepeat.h"
#include "ui/main/frmMain.h"

#include <QDate>
#include <QSignalBlocker>

namespace {
// Stores a byte as an int variant, so it is written as a number.
QVariant B(uint8_t v) { return QVariant(int(v)); }
}

void frmMain::SaveCurve(const QString& FileName, uint8_t Channel, int16_t StdNo)
{
    // Channel 0 to 3 and standard 0 to 8. ID = StdNo + 1 gives 1 to 9, the range LoadCurve
    // accepts.
    if (Channel > 3 || StdNo < 0 || StdNo > 8) ThrowSubscript();
    const int id = StdNo + 1, ch = Channel, k = StdNo;
    const QDate today = QDate::currentDate();
    SampleTable t(FileName, QStringLiteral("Curve"));
    // One row per ID and channel: an existing match is edited, otherwise a row is added.
    t.EditFirstOrAddNew([id, ch](Recordset& rs) {
        return FieldIsNumber(rs, QStringLiteral("ID"), id) && FieldIsNumber(rs, QStringLiteral("Channel"), ch);
    });
    Recordset& rs = t.Rs();
    rs.SetField(QStringLiteral("ID"), id);
    rs.SetField(QStringLiteral("Channel"), ch);
    rs.SetField(QStringLiteral("YesNo"), B(vm.StdUsed[ch][k]));
    rs.SetField(QStringLiteral("STD"), vm.StdConc[ch][k]);
    rs.SetField(QStringLiteral("If"), vm.StdIF[ch][k]);
    // The standard blank in force for the channel.
    rs.SetField(QStringLiteral("Blank"), vm.StdBlankIF[ch]);
    rs.SetField(QStringLiteral("unit"), B(vm.StdUnit));
    rs.SetField(QStringLiteral("Repeat"), B(vm.StdRepeatCount));
    rs.SetField(QStringLiteral("Ka"), vm.CoefA[ch]);
    rs.SetField(QStringLiteral("Kb"), vm.CoefB[ch]);
    rs.SetField(QStringLiteral("Kc"), vm.CoefC[ch]);
    rs.SetField(QStringLiteral("Kr"), vm.CorrR[ch]);
    rs.SetField(QStringLiteral("AddConc"), vm.StdAddConc[ch]);
    rs.SetField(QStringLiteral("NHTime"), B(vm.CurveType[ch]));
    rs.SetField(QStringLiteral("MeasureMode"), B(vm.CalibMethod));
    // NullYN is kept per standard, shared by all channels.
    rs.SetField(QStringLiteral("NullYN"), B(vm.StdMeasured[k]));
    rs.SetField(QStringLiteral("Date"), today);
    t.CommitRow();
    // The save date shown is today's, in short form.
    vm.SaveDateText[1] = ShortDate(today);
}

void SaveRepeatStd(const QString& FileName, int16_t StdNo, int16_t RepeatNo)
{
    // Replicates are stored only when at least two readings are taken per standard.
    if (vm.StdRepeatCount < 2) return;
    // Eleven standards (0 to 10) and replicates 0 to 50. Standard 10 stores concentration 0.
    if (StdNo < 0 || StdNo > 10 || RepeatNo < 0 || RepeatNo > 50) ThrowSubscript();
    const int id = StdNo + 1;
    SampleTable t(FileName, QStringLiteral("RepeatStd"));
    t.EditFirstOrAddNew([id, RepeatNo](Recordset& rs) {
        return FieldIsNumber(rs, QStringLiteral("ID"), id) && FieldIsNumber(rs, QStringLiteral("RepeatNo"), RepeatNo);
    });
    Recordset& rs = t.Rs();
    rs.SetField(QStringLiteral("ID"), id);
    rs.SetField(QStringLiteral("StdRepeat"), B(vm.StdRepeatCount));
    rs.SetField(QStringLiteral("RepeatNo"), int(RepeatNo));
    for (int ch = 0; ch < 4; ++ch) {
        rs.SetField(IntensityField(ch), vm.StdRepIF[ch][StdNo][RepeatNo]);
        rs.SetField(ChannelField(ch, "Conc"), StdNo < 10 ? vm.StdConc[ch][StdNo] : 0.0f);
        rs.SetField(ChannelField(ch, "RSD"), vm.StdRepRSD[ch][StdNo][RepeatNo]);
    }
    t.CommitRow();
}

void frmMain::LoadCurve(const QString& FileName)
{
    FileFillScope filling;
    // Measured flags of standards 0 to 8 are cleared. Used flags are cleared only for channels
    // that are on, so switched-off channels keep theirs.
    for (int k = 0; k <= 8; ++k) {
        vm.StdMeasured[k] = 0;
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
            if (vm.ChannelOn[ch] == vbTrue) vm.StdUsed[ch][k] = 0;
    }
    // The older layout reads its standards by file number 0 and 1, not from the Curve table.
    if (OlderLayoutSide()) {
        LoadStandardsByFileNo(0);
        LoadStandardsByFileNo(1);
    } else {
        SampleTable t(FileName, QStringLiteral("Curve"));
        Recordset& rs = t.Rs();
        FlexGrid* g = MSFlexGrid1[1];
        // A measured point refits every channel and redraws the whole chart.
        // For a run of such points that is done once, after the last of them
        // (before any other record, at the end, or when a record fails):
        // each refit and drawing replaces the one before, so what is shown
        // ends as it would point by point. A record that is not plainly one
        // more used point of such a run (or cannot be read as one) gets the
        // refit of the points before it first, as it did.
        bool refitDue = false;
        const auto refit = [&] {
            if (!refitDue) return;
            refitDue = false;
            ShowCurveResults();
            DrawCalibrationCurve();
        };
        // True when the record would be one more measured, used point on a shown grid row of an
        // active channel whose curve type is not 2. A read error counts as false.
        const auto continuesRun = [&](int k, int ch) {
            try {
                return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue && g->Rows() > k + 1 &&
                       rs[QStringLiteral("NullYN")].Byte() != 0 && rs[QStringLiteral("YesNo")].Byte() == 1 &&
                       rs[QStringLiteral("NHTime")].Byte() != 2;
            } catch (const VbError&) {
                return false;
            }
        };
        try {
            if (rs.RecordCount() > 0) rs.MoveFirst();
            while (!rs.EOF_()) {
                const int16_t id = rs[QStringLiteral("ID")].Int();
                const uint8_t ch = rs[QStringLiteral("Channel")].Byte();
                // IDs 1 to 9 and channels 0 to 3 only. Anything else raises, which refits and
                // rethrows below.
                if (id < 1 || id > 9 || ch > 3) ThrowSubscript();
                const int k = id - 1;
                // For example, measured points ID 1 and ID 2 on channel 0 followed by an
                // unmeasured ID 3 give one refit, just before ID 3 is read.
                if (refitDue && !continuesRun(k, ch)) refit();
                vm.StdUsed[ch][k] = rs[QStringLiteral("YesNo")].Byte();
                vm.StdConc[ch][k] = rs[QStringLiteral("STD")].Sng();
                vm.StdIF[ch][k] = rs[QStringLiteral("If")].Sng();
                vm.StdUnit = rs[QStringLiteral("unit")].Byte();
                vm.StdRepeatCount = rs[QStringLiteral("Repeat")].Byte();
                vm.CoefA[ch] = rs[QStringLiteral("Ka")].Sng();
                vm.CoefB[ch] = rs[QStringLiteral("Kb")].Sng();
                vm.CoefC[ch] = rs[QStringLiteral("Kc")].Sng();
                vm.CorrR[ch] = rs[QStringLiteral("Kr")].Sng();
                vm.StdAddConc[ch] = rs[QStringLiteral("AddConc")].Sng();
                vm.CurveType[ch] = rs[QStringLiteral("NHTime")].Byte();
                vm.CalibMethod = rs[QStringLiteral("MeasureMode")].Byte();
                vm.StdMeasured[k] = rs[QStringLiteral("NullYN")].Byte();
                vm.StdBlankIF[ch] = rs[QStringLiteral("Blank")].Sng();
                Label40[ch]->setText(Format(vm.StdBlankIF[ch], QStringLiteral("0.000")));
                Label34[ch]->setText(Format(vm.StdBlankIF[ch], QStringLiteral("0.000")));
                vm.SaveDateText[1] = StoredDateText(rs[QStringLiteral("Date")]);
                // The used row count grows to the highest ID read: ID 7 makes it at least 7.
                if (vm.GridCount[1] < k + 1) vm.GridCount[1] = int16_t(k + 1);

                // The include box shows the stored state; its handler does not run.
                VbCheckBox* box = Check2[ch * 9 + k];
                box->setVisible(true);
                {
                    const QSignalBlocker quiet(box);
                    box->setValue(vm.StdUsed[ch][k]);
                }

                if (ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue && g->Rows() > k + 1) {
                    // Row 0 is the header, so standard k sits in row k + 1. Each channel owns five
                    // columns starting at 2 + 5 * ch: channel 2 uses 12 for concentration, 13 for
                    // intensity, and 14 and 15 are emptied when unmeasured. The last column holds
                    // the repeat count. put skips columns the grid lacks.
                    const int r = k + 1, last = g->Cols() - 1;
                    auto put = [&](int c, const QString& text) {
                        if (c < g->Cols()) {
                            g->setTextMatrix(r, c, text);
                            g->setForeColorAt(r, c, vm.ChannelColor[ch]);
                        }
                    };
                    put(2 + 5 * ch, Format(vm.StdConc[ch][k], QStringLiteral("0.000")));
                    if (vm.StdMeasured[k] != 0) {
                        put(3 + 5 * ch, Format(vm.StdIF[ch][k], QStringLiteral("0.000")));
                        ShowBackCalculated(ch, int16_t(k));
                        g->setTextMatrix(r, last, QString::number(vm.StdRepeatCount));
                        refitDue = true;
                    } else {
                        if (4 + 5 * ch < g->Cols()) g->setTextMatrix(r, 4 + 5 * ch, QString());
                        if (5 + 5 * ch < g->Cols()) g->setTextMatrix(r, 5 + 5 * ch, QString());
                        g->setTextMatrix(r, last, QString());
                    }
                }
                rs.MoveNext();
            }
        } catch (const VbError&) {
            // Points already shown still get their fit and chart before the error goes to the
            // caller.
            refit();
            throw;
        }
        refit();
    }
    // The unit is selected only when it is within the list. CalibMethod 0 or 1 picks its option
    // button.
    if (vm.StdUnit < Combo3->ListCount()) Combo3->setListIndex(vm.StdUnit);
    if (vm.CalibMethod <= 1) Option7[vm.CalibMethod]->setValue(true);
}

void frmMain::LoadRepeatStd(const QString& FileName)
{
    FileFillScope filling;
    // The window shows the replicates of the file that was current: empty
    // it (creating it hidden) before the arrays are read anew.
    frmStdRepeat::Get().ClearCells();
    // Replicates of standards 0 to 8 are zeroed in all four channels.
    for (int ch = 0; ch < 4; ++ch)
        for (int k = 0; k <= 8; ++k)
            for (int n = 0; n <= 50; ++n) {
                vm.StdRepIF[ch][k][n] = 0;
                vm.StdRepRSD[ch][k][n] = 0;
            }
    if (vm.GridRow[1] < 1) vm.GridRow[1] = 1;
    SampleTable t(FileName, QStringLiteral("RepeatStd"));
    Recordset& rs = t.Rs();
    if (rs.RecordCount() > 0) rs.MoveFirst();
    while (!rs.EOF_()) {
        const int16_t id = rs[QStringLiteral("ID")].Int();
        int16_t n = rs[QStringLiteral("RepeatNo")].Int();
        // A negative replicate number counts as 0. A number above 50, or an ID outside 1 to 11,
        // raises and ends the reading.
        if (n < 0) n = 0;
        if (id < 1 || id > 11 || n > 50) ThrowSubscript();
        const int j = id - 1;
        for (int ch = 0; ch < 4; ++ch) {
            vm.StdRepIF[ch][j][n] = rs[IntensityField(ch)].Sng();
            vm.StdRepRSD[ch][j][n] = rs[ChannelField(ch, "RSD")].Sng();
        }
        rs.MoveNext();
    }
}

void frmMain::DeleteCurvePoint(const QString& FileName, uint8_t Channel, int16_t StdNo)
{
    RefuseOlderDatabaseWrite(FileName);
    const int id = StdNo + 1, ch = Channel;
    SampleTable t(FileName, QStringLiteral("Curve"));
    Recordset& rs = t.Rs();
    // Every row matching ID and channel, duplicates included, is deleted in one transaction.
    t.Db().BeginTrans();
    if (rs.RecordCount() > 0) rs.MoveFirst();
    while (!rs.EOF_()) {
        if (FieldIsNumber(rs, QStringLiteral("ID"), id) && FieldIsNumber(rs, QStringLiteral("Channel"), ch)) rs.Delete();
        rs.MoveNext();
    }
    t.Db().CommitTrans();
}
