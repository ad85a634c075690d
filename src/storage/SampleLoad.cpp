// Reading the sample tables back into the sample arrays, the sample grid, the
// sample-blank grid and the replicate pane.
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "storage/LegacyFile.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

namespace {

const int32_t kGrey = RGB(128, 128, 128);

// A channel counts only when it is below vm.ChannelCount and switched on; loaders fill grid cells
// only for such channels.
bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

void Put(FlexGrid* g, int r, int c, const QString& text, int32_t colour)
{
    g->setTextMatrix(r, c, text);
    g->setForeColorAt(r, c, colour);
}

// The sample grid is sized once for the rows the records will fill.
void SizeForRecords(FlexGrid* g, Recordset& rs)
{
    // Grows the grid only and never shrinks it. For example, IDs 1, 2 and 5 give last 5, so the
    // grid gets 6 rows and row 5 exists. HighestPlaceableId does not throw, so a bad record is met
    // later by the loop.
    if (const int last = HighestPlaceableId(rs, kMaxSamples); g->Rows() < last + 1) g->setRows(last + 1);
}

}  // namespace

void frmMain::LoadSamplePara(const QString& FileName)
{
    // While this lives, change handlers that talk to the instrument send nothing for the values
    // and controls set below.
    FileFillScope filling;
    FlexGrid* g = MSFlexGrid1[0];
    SampleTable t(FileName, QStringLiteral("SamplePara"));
    Recordset& rs = t.Rs();
    SizeForRecords(g, rs);
    // A record that cannot be read ends the reading; the records before it
    // stay, and the table is noted as read in part.
    try {
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            const int16_t id = rs[QStringLiteral("ID")].Int();
            // An ID outside 1..kMaxSamples throws VbError, which the handler below turns into a
            // note of this table at this record.
            if (id < 1 || id > kMaxSamples) ThrowSubscript();
            // Sample arrays are zero-based while the grid row is the ID itself, so ID 1 goes to
            // index 0 and row 1.
            const int i = id - 1;
            // The whole record is read before any of it is stored: a field
            // that cannot be read leaves the row as it was.
            const QString name = rs[QStringLiteral("SampleID")].TextOrEmpty();
            const uint8_t unit = rs[QStringLiteral("unit")].Byte();
            // A unit above 10 throws here, before anything of this record is stored, so
            // vm.UnitText is indexed only with 0..10.
            if (unit > 10) ThrowSubscript();
            const int16_t shape = rs[QStringLiteral("Shape")].Int();
            const float coef = rs[QStringLiteral("cofficient")].Sng();
            const float cy = rs[QStringLiteral("SampleCy")].Sng();
            const float volume = rs[QStringLiteral("volumes")].Sng();
            const float x = rs[QStringLiteral("SampleX")].Sng();
            const uint8_t repeat = rs[QStringLiteral("Repeat")].Byte();
            const int16_t po = rs[QStringLiteral("SamplePo")].Int();
            const float rate = rs[QStringLiteral("AutoXSrate")].Sng();
            // An empty stored name keeps the name the sample already had.
            if (!name.isEmpty()) vm.SampleID[i] = name;
            vm.SampleUnit[i] = unit;
            vm.SampleShape[i] = shape;
            vm.SampleCoef[i] = coef;
            vm.SampleCy[i] = cy;
            vm.SampleVolume[i] = volume;
            vm.SampleX[i] = x;
            vm.RepeatCount[i] = repeat;
            vm.SamplePo[i] = po;
            vm.AutoXSrate[i] = rate;

            if (g->Rows() < id + 1) g->setRows(id + 1);
            const QString head = g->TextMatrix(id, 0);
            const QString number = QString::number(id);
            // Any marker already in the row head, "* " or "*X", is kept with the new number.
            if (head.startsWith(QLatin1String("* "))) g->setTextMatrix(id, 0, QStringLiteral("* ") + number);
            else if (head.startsWith(QLatin1String("*X"))) g->setTextMatrix(id, 0, QStringLiteral("*X ") + number);
            else g->setTextMatrix(id, 0, number);
            g->setRow(id);
            // A rate above 1 marks the row "*X" whatever marker it had.
            if (vm.AutoXSrate[i] > 1) g->setTextMatrix(id, 0, QStringLiteral("*X ") + number);

            // Column 3 shows SampleCy, a slash, then X times volume times rate. For example, Cy
            // 0.5, X 2, volume 50 and rate 1 give "0.500/100.000".
            const float product = vm.SampleX[i] * vm.SampleVolume[i] * vm.AutoXSrate[i];
            const QString texts[5] = {
                vm.SampleID[i], QString::number(vm.SamplePo[i]),
                Format(vm.SampleCy[i], QStringLiteral("0.000")) + QStringLiteral("/") + Format(product, QStringLiteral("0.000")),
                vm.UnitText[vm.SampleUnit[i]], QString::number(vm.RepeatCount[i]),
            };
            for (int c = 1; c <= 5; ++c) {
                g->setTextMatrix(id, c, texts[c - 1]);
                // Shape 2 greys only columns 1 to 5 of this row.
                if (vm.SampleShape[i] == 2) g->setForeColorAt(id, c, kGrey);
            }
            rs.MoveNext();
        }
    } catch (const VbError&) {
        // The records before this one stay in vm and in the grid. The position of the record at
        // fault is noted so it can be told apart from them.
        UnreadTables::Note(QStringLiteral("SamplePara"), rs.AbsolutePosition());
    }
}

void frmMain::LoadSamplesMeasure(const QString& FileName)
{
    FileFillScope filling;
    if (OlderLayoutSide()) {
        // The older layout is read by LoadSamplesByFileNo instead, and FileName is not used.
        LoadSamplesByFileNo();
        return;
    }
    FlexGrid* g = MSFlexGrid1[0];
    int16_t highest = 0;
    {
        SampleTable t(FileName, QStringLiteral("SamplesMeasure"));
        Recordset& rs = t.Rs();
        SizeForRecords(g, rs);
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            const int16_t id = rs[QStringLiteral("ID")].Int();
            if (id < 1 || id > kMaxSamples) ThrowSubscript();
            const int i = id - 1;
            // The highest ID seen becomes vm.GridCount[0], even when the IDs are not contiguous.
            if (id > highest) highest = id;
            for (int ch = 0; ch < 4; ++ch) {
                vm.SampleBlank[ch][i] = rs[ChannelField(ch, "blank")].Sng();
                vm.SampleIF[ch][i] = rs[IntensityField(ch)].Sng();
                vm.SampleConc[ch][i] = rs[ChannelField(ch, "Conc")].Sng();
            }
            // Each record overwrites the date, so the last record read supplies it.
            vm.SaveDateText[0] = StoredDateText(rs[QStringLiteral("Date")]);
            if (g->Rows() < id + 1) g->setRows(id + 1);
            g->setRow(id);
            const bool grey = vm.SampleShape[i] == 2;
            for (int ch = 0; ch < 4; ++ch) {
                if (!InUse(ch)) continue;
                const int32_t colour = grey ? kGrey : vm.ChannelColor[ch];
                // Channel ch uses columns 6+3ch to 8+3ch: channel 0 uses 6 to 8, and channel 3
                // uses 15 to 17.
                Put(g, id, 6 + 3 * ch, Format(vm.SampleBlank[ch][i], QStringLiteral("0.000")), colour);
                // The blank label of each channel in use is overwritten for every record, so it
                // ends showing the last record's blank.
                vm.SampleBlankIF[ch] = vm.SampleBlank[ch][i];
                Label34[4 + ch]->setText(Format(vm.SampleBlankIF[ch], QStringLiteral("0.000")));
                Put(g, id, 7 + 3 * ch, Format(vm.SampleIF[ch][i], QStringLiteral("0.000")), colour);
                Put(g, id, 8 + 3 * ch, Format(vm.SampleConc[ch][i], QStringLiteral("0.000000")), colour);
                // An intensity above the channel's highest standard marks the row "* ".
                if (vm.SampleIF[ch][i] > vm.StdMaxIF[ch]) g->setTextMatrix(id, 0, QStringLiteral("* ") + QString::number(id));
            }
            rs.MoveNext();
        }
        vm.GridCount[0] = highest;
    }
    LoadBlankData(FileName);
    FlexGrid* b = MSFlexGrid1[6];
    for (int j = 1; j <= 10; ++j) {
        if (vm.BlankID[j - 1].isEmpty() || b->Rows() <= j) continue;
        b->setTextMatrix(j, 0, QString::number(j));
        b->setTextMatrix(j, 1, vm.BlankID[j - 1]);
        b->setTextMatrix(j, 2, QString::number(vm.BlankPl[j - 1]));
        for (int ch = 0; ch < 4 && 3 + ch < b->Cols(); ++ch)
            b->setTextMatrix(j, 3 + ch, Format(vm.BlankIF[ch][j - 1], QStringLiteral("0.000")));
    }
}

void frmMain::LoadRepeatSample(const QString& FileName)
{
    FileFillScope filling;
    FlexGrid* p = MSFlexGrid3;
    // Clears every cell except row 0 and column 0, so repeats of the earlier sample do not remain.
    for (int r = 1; r < p->Rows(); ++r)
        for (int c = 1; c < p->Cols(); ++c) p->setTextMatrix(r, c, QString());
    if (vm.GridRow[0] < 1) vm.GridRow[0] = 1;
    {
        SampleTable t(FileName, QStringLiteral("RepeatSample"));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            const int16_t id = rs[QStringLiteral("ID")].Int();
            if (id < 1 || id > kMaxSamples) ThrowSubscript();
            const int i = id - 1;
            // Only records whose SampleID equals the current name at that index are used; a Null
            // name never matches.
            if (FieldIsText(rs, QStringLiteral("SampleID"), vm.SampleID[i])) {
                int16_t n = rs[QStringLiteral("RepeatNo")].Int();
                // A negative repeat number counts as 0, and one above kMaxSamples-1 throws before
                // anything is stored.
                if (n < 0) n = 0;
                if (n > kMaxSamples - 1) ThrowSubscript();
                // This ends as the repeat number of the last matching record.
                vm.SampleRepNo = n;
                vm.RepeatPos[i][n] = rs[QStringLiteral("repeatpo")].Int();
                for (int ch = 0; ch < 4; ++ch) {
                    vm.RepeatIF[ch][i][n] = rs[IntensityField(ch)].Sng();
                    vm.RepeatConc[ch][i][n] = rs[ChannelField(ch, "Conc")].Sng();
                    vm.RepeatRSDRow[ch][i][n] = rs[ChannelField(ch, "RSD")].Sng();
                }
            }
            rs.MoveNext();
        }
    }
    const int c = vm.GridRow[0] - 1;
    if (c < 0 || c >= kMaxSamples) ThrowSubscript();
    // Pane row r shows stored repeat r-1. For example, RepeatCount 3 shows repeats 0, 1 and 2 as
    // ".Re1" to ".Re3". Running out of pane rows throws after the earlier rows are filled.
    for (int r = 1; r <= vm.RepeatCount[c]; ++r) {
        if (r >= p->Rows()) ThrowSubscript();
        p->setRow(r);
        p->setTextMatrix(r, 1, vm.SampleID[c] + QStringLiteral(".Re") + QString::number(r));
        for (int ch = 0; ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            Put(p, r, 2 + 3 * ch, Format(vm.RepeatIF[ch][c][r - 1], QStringLiteral("0.000")), vm.ChannelColor[ch]);
            Put(p, r, 3 + 3 * ch, Format(vm.RepeatConc[ch][c][r - 1], QStringLiteral("0.000000")), vm.ChannelColor[ch]);
            Put(p, r, 4 + 3 * ch, Format(vm.RepeatRSDRow[ch][c][r - 1], QStringLiteral("0.00")), vm.ChannelColor[ch]);
        }
    }
    // The count only grows here and is never lowered.
    if (vm.GridCount[7] < vm.RepeatCount[c]) vm.GridCount[7] = vm.RepeatCount[c];
}

uint8_t frmMain::FindUnitIndex(const QString& UnitName)
{
    // Returns the first of the eight unit texts that matches; no match also returns 0, the same as
    // a match at index 0.
    for (uint8_t k = 0; k <= 7; ++k)
        if (vm.UnitText[k] == UnitName) return k;
    return 0;
}
