// Precision (RSDResult), detection-limit (DLResult) and instrument-test
// (SampleTest) series: one row per reading, key ID = reading number.
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "storage/LegacyFile.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

#include <QDate>

namespace {

// A channel counts only when it lies below vm.ChannelCount and its switch holds vbTrue. The
// writers and loaders both use this test for the shown cells and the stored unit.
bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// Opens the table, finds the row of reading Row + 1 (or begins it) and sets ID.
void BeginReading(SampleTable& t, int16_t Row)
{
    // Reading Row (counted from 0) has key ID Row + 1, so the grid row and the table key coincide
    // when the table is loaded.
    const int id = Row + 1;
    t.EditFirstOrAddNew([id](Recordset& rs) { return FieldIsNumber(rs, QStringLiteral("ID"), id); });
    t->SetField(QStringLiteral("ID"), id);
}

void Cell(FlexGrid* g, int r, int c, int ch, const QString& text)
{
    g->setTextMatrix(r, c, text);
    g->setForeColorAt(r, c, vm.ChannelColor[ch]);
}

// ID of the current row, checked against the array and the grid.
int16_t ReadingId(Recordset& rs, int maxId, FlexGrid* g)
{
    // The id serves twice: as the grid row and, minus one, as the array index. It must therefore
    // be at least 1, at most maxId and below the grid's row count. For example, a row with ID 13
    // in RSDResult (maxId 12) throws.
    const int16_t id = rs[QStringLiteral("ID")].Int();
    if (id < 1 || id > maxId || id >= g->Rows()) ThrowSubscript();
    return id;
}

}  // namespace

void frmMain::SaveRSDResult(const QString& FileName, int16_t Row)
{
    // Twelve readings (Row 0..11) match the IDs 1..12 that LoadRSDResult accepts.
    if (Row < 0 || Row > 11) ThrowSubscript();
    SampleTable t(FileName, QStringLiteral("RSDResult"));
    BeginReading(t, Row);
    Recordset& rs = t.Rs();
    for (int ch = 0; ch < 4; ++ch) {
        rs.SetField(IntensityField(ch), vm.RsdIF[ch][Row]);
        // Blank, concentration and RSD are per channel, not per reading, so every row carries the
        // latest values and a load keeps those of the last row read.
        rs.SetField(ChannelField(ch, "blank"), vm.StdBlankIF[ch]);
        rs.SetField(ChannelField(ch, "Conc"), vm.RsdConc[ch]);
        rs.SetField(ChannelField(ch, "RSD"), vm.RsdValue[ch]);
    }
    // The table has only one unit field, so when several channels are in use the highest-numbered
    // channel's unit is the one stored. With no channel in use the field is not set.
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
        if (InUse(ch)) rs.SetField(QStringLiteral("unit"), int(vm.RsdUnit[ch]));
    rs.SetField(QStringLiteral("Date"), QDate::currentDate());
    t.CommitRow();
}

void frmMain::SaveDLResult(const QString& FileName, int16_t Row)
{
    // Twenty-one readings, IDs 1..21, the range LoadDLResult reads.
    if (Row < 0 || Row > 20) ThrowSubscript();
    SampleTable t(FileName, QStringLiteral("DLResult"));
    BeginReading(t, Row);
    Recordset& rs = t.Rs();
    for (int ch = 0; ch < 4; ++ch) {
        rs.SetField(ChannelField(ch, "blank"), vm.StdBlankIF[ch]);
        rs.SetField(IntensityField(ch), vm.DlIF[ch][Row]);
        rs.SetField(ChannelField(ch, "Conc"), vm.DlConc[ch][Row]);
        rs.SetField(ChannelField(ch, "DL"), vm.DlValue[ch]);
    }
    // A combo with no selection (-1) stores unit 0.
    rs.SetField(QStringLiteral("unit"), Combo6->ListIndex() < 0 ? 0 : Combo6->ListIndex());
    rs.SetField(QStringLiteral("ML"), Val(Text6->Text()));
    rs.SetField(QStringLiteral("Date"), QDate::currentDate());
    t.CommitRow();
}

void frmMain::SaveSampleTest(const QString& FileName, int16_t Row)
{
    // Up to 500 test readings, IDs 1..500.
    if (Row < 0 || Row > 499) ThrowSubscript();
    SampleTable t(FileName, QStringLiteral("SampleTest"));
    BeginReading(t, Row);
    Recordset& rs = t.Rs();
    for (int ch = 0; ch < 4; ++ch) {
        rs.SetField(ChannelField(ch, "blank"), vm.StdBlankIF[ch]);
        rs.SetField(IntensityField(ch), vm.TestIF[ch][Row]);
        rs.SetField(ChannelField(ch, "RSD"), vm.TestRSD[ch][Row]);
    }
    rs.SetField(QStringLiteral("Date"), QDate::currentDate());
    t.CommitRow();
}

void frmMain::LoadRSDResult(const QString& FileName)
{
    FileFillScope filling;
    // When OlderLayoutSide is true the readings come from LoadRSDResultByFileNo instead of this
    // table. The statistics step below runs in both cases on whatever vm.GridCount[2] then holds.
    if (!OlderLayoutSide()) {
        FlexGrid* g = MSFlexGrid1[2];
        // largest ends as the highest ID seen, not the row count: IDs 1, 2 and 5 set GridCount[2]
        // to 5.
        int16_t largest = 0;
        SampleTable t(FileName, QStringLiteral("RSDResult"));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            const int16_t id = ReadingId(rs, 12, g);
            const int n = id - 1;
            if (id > largest) largest = id;
            for (int ch = 0; ch < 4; ++ch) {
                vm.StdBlankIF[ch] = rs[ChannelField(ch, "blank")].Sng();
                vm.RsdIF[ch][n] = rs[IntensityField(ch)].Sng();
                vm.RsdConc[ch] = rs[ChannelField(ch, "Conc")].Sng();
                vm.RsdValue[ch] = rs[ChannelField(ch, "RSD")].Sng();
            }
            const uint8_t unit = rs[QStringLiteral("unit")].Byte();
            // Units above 2 throw; the single stored unit is copied to all four channels.
            if (unit > 2) ThrowSubscript();
            for (int ch = 0; ch < 4; ++ch) vm.RsdUnit[ch] = unit;
            for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
                if (!InUse(ch)) continue;
                Cell(g, id, ch + 2, ch, Format(vm.RsdIF[ch][n], QStringLiteral("0.000")));
                Label42[ch]->setText(Format(vm.StdBlankIF[ch], QStringLiteral("0.000")));
            }
            rs.MoveNext();
        }
        vm.GridCount[2] = largest;
    } else {
        LoadRSDResultByFileNo();
    }
    // Statistics need at least seven readings. With fewer, the grid is filled but the mean, SD and
    // RSD labels are left unchanged.
    if (vm.GridCount[2] >= 7) {
        ComputeRepeatStatistics(2, 7);
        for (int ch = 0; ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            Combo2->setListIndex(vm.RsdUnit[ch]);
            Text1[ch]->setText(Format(vm.RsdConc[ch], QStringLiteral("0.000")));
            // Each channel owns three consecutive labels: channel 1 uses Label18[3], [4] and [5]
            // for mean, SD and RSD.
            const float shown[3] = {vm.RepeatMean[ch], vm.RepeatSD[ch], vm.RepeatRSD[ch]};
            for (int j = 0; j < 3; ++j) {
                Label18[3 * ch + j]->setVisible(true);
                Label18[3 * ch + j]->setText(Format(shown[j], QStringLiteral("0.000")));
            }
        }
    }
}

void frmMain::LoadDLResult(const QString& FileName)
{
    FileFillScope filling;
    // These hold the last row's unit and volume. They stay 0 when the table is empty or the older
    // layout is read, and the combo and text box are set from them either way.
    uint8_t pendingUnit = 0;
    float pendingVolume = 0;
    if (!OlderLayoutSide()) {
        FlexGrid* g = MSFlexGrid1[3];
        int16_t largest = 0;
        bool shown = false, stopped = false;
        SampleTable t(FileName, QStringLiteral("DLResult"));
        Recordset& rs = t.Rs();
        try {
            if (rs.RecordCount() > 0) rs.MoveFirst();
            while (!rs.EOF_()) {
                // Rows past the eleven blank readings grow the grid to them.
                const int16_t stored = rs[QStringLiteral("ID")].Int();
                // The grid may have fewer rows than a stored ID above eleven, so it is grown first
                // to let ReadingId accept the row: ID 15 with 12 grid rows makes 16 rows. IDs
                // above 21 are left for ReadingId to reject.
                if (stored > 11 && stored <= 21 && g->Rows() < stored + 1) g->setRows(stored + 1);
                const int16_t id = ReadingId(rs, 21, g);
                const int n = id - 1;
                if (id > largest) largest = id;
                for (int ch = 0; ch < 4; ++ch) {
                    vm.StdBlankIF[ch] = rs[ChannelField(ch, "blank")].Sng();
                    vm.DlIF[ch][n] = rs[IntensityField(ch)].Sng();
                    vm.DlConc[ch][n] = rs[ChannelField(ch, "Conc")].Sng();
                    vm.DlValue[ch] = rs[ChannelField(ch, "DL")].Sng();
                }
                for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
                    if (!InUse(ch)) continue;
                    Cell(g, id, ch + 2, ch, Format(vm.DlIF[ch][n], QStringLiteral("0.000")));
                    Label43[ch]->setText(Format(vm.StdBlankIF[ch], QStringLiteral("0.000")));
                }
                shown = true;
                const uint8_t unit = rs[QStringLiteral("unit")].Byte();
                // Only units 0 and 1 are accepted here, unlike the RSD table.
                if (unit > 1) ThrowSubscript();
                pendingUnit = unit;
                pendingVolume = rs[QStringLiteral("ML")].Sng();
                rs.MoveNext();
            }
        } catch (const VbError&) {
            // Once a row is shown, a row that cannot be read ends the reading;
            // the closing steps still run with what was read, and the table
            // is noted as read in part.
            if (!shown) throw;
            stopped = true;
            UnreadTables::Note(QStringLiteral("DLResult"), rs.AbsolutePosition());
        }
        t.Close();
        // A load that is cut short leaves GridCount[3] as it was, so the statistics below use the
        // earlier count rather than the rows just read.
        if (!stopped) vm.GridCount[3] = largest;
    } else {
        // The older layout stores neither the unit choice nor the volume.
        LoadDLResultByFileNo();
    }

    Combo6->setListIndex(pendingUnit);
    Text6->setText(SingleText(pendingVolume));
    // With at least eleven readings, the detection limit is three SDs divided by the curve slope:
    // SD 0.02 and CoefA 0.5 give 0.12. With a unit other than 0 and a volume of 25, the limit
    // becomes 3.0.
    if (vm.GridCount[3] >= 11) {
        ComputeRepeatStatistics(3, 11);
        for (int ch = 0; ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            Label19[3 * ch]->setVisible(true);
            Label19[3 * ch]->setText(Format(vm.RepeatSD[ch], QStringLiteral("0.0000")));
            // When CoefA is zero, the stored DlValue is kept and shown instead of a new value.
            if (vm.CoefA[ch] != 0) {
                float dl = 3.0f * vm.RepeatSD[ch] / vm.CoefA[ch];
                if (Combo6->ListIndex() != 0) {
                    // An empty volume is first shown and used as 1, which leaves the limit
                    // unchanged.
                    if (Text6->Text().isEmpty()) Text6->setText(QStringLiteral("1"));
                    dl = CSng(double(dl) * Val(Text6->Text()));
                }
                vm.DlValue[ch] = dl;
            }
            Label19[3 * ch + 1]->setVisible(true);
            Label19[3 * ch + 1]->setText(Format(vm.DlValue[ch], QStringLiteral("0.0000")));
            Label19[3 * ch + 2]->setVisible(true);
            Label19[3 * ch + 2]->setText(Format(vm.CorrR[ch], QStringLiteral("0.0000")));
        }
    }
    // This always runs last, after the statistics, whichever layout was read.
    LoadCurve(FileName);
}

void frmMain::LoadSampleTest(const QString& FileName)
{
    FileFillScope filling;
    // With the older layout nothing is loaded and vm.GridCount[4] keeps its value.
    if (OlderLayoutSide()) return;
    FlexGrid* g = MSFlexGrid1[4];
    int16_t largest = 0;
    SampleTable t(FileName, QStringLiteral("SampleTest"));
    Recordset& rs = t.Rs();
    if (rs.RecordCount() > 0) rs.MoveFirst();
    while (!rs.EOF_()) {
        const int16_t id = ReadingId(rs, 500, g);
        const int n = id - 1;
        if (id > largest) largest = id;
        for (int ch = 0; ch < 4; ++ch) {
            vm.StdBlankIF[ch] = rs[ChannelField(ch, "blank")].Sng();
            vm.TestIF[ch][n] = rs[IntensityField(ch)].Sng();
            vm.TestRSD[ch][n] = rs[ChannelField(ch, "RSD")].Sng();
        }
        // Column 1 names the reading, so row 3 reads Test3. Each channel then takes two columns:
        // channel 0 uses columns 3 and 4, and channel 1 uses columns 5 and 6.
        g->setTextMatrix(id, 1, QStringLiteral("Test") + QString::number(id));
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            Cell(g, id, 2 * ch + 3, ch, Format(vm.TestIF[ch][n], QStringLiteral("0.000")));
            Label44[ch]->setText(Format(vm.StdBlankIF[ch], QStringLiteral("0.000")));
            Cell(g, id, 2 * ch + 4, ch, Format(vm.TestRSD[ch][n], QStringLiteral("0.00")));
        }
        rs.MoveNext();
    }
    vm.GridCount[4] = largest;
}
