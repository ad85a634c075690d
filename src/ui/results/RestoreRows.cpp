// "恢复": puts back the result a re-measurement replaced and the rows that
// were deleted temporarily, each only onto the sample it was taken from,
// and stores them in the sample file again. Also the bookkeeping of the held
// rows that the row commands keep up to date.
#include "ui/main/frmMain.h"

#include <QDir>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/results/HiddenWhileWorking.h"
#include "ui/results/ResultGrids.h"

namespace {

// Fore colour given to every restored cell of a temporarily deleted row, from column 0 through the
// repeats column.
constexpr int32_t kButtonText = int32_t(0x80000012u);

// A channel counts as in use only when it lies below vm.ChannelCount and its flag equals vbTrue.
bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// Unit index of a unit text: the last of UnitText(0..9) that matches, 0
// when none does.
uint8_t UnitOfText(const QString& text)
{
    // Text that matches no entry gives 0, which cannot be told apart from a match with
    // UnitText(0).
    int found = 0;
    for (int k = 0; k <= 9; ++k)
        if (vm.UnitText[k] == text) found = k;
    return uint8_t(found);
}

} // namespace

// Records which sample file and which sample name a held row came from, so that HeldRowFits can
// later refuse to put it back onto another file or another sample.
void frmMain::NoteHeldRow(int16_t Row)
{
    // Rows outside 1 to 500 are ignored; a row beyond the grid is recorded with an empty name.
    if (Row < 1 || Row > 500) return;
    HeldRowFile[Row] = vm.SampleFilePath;
    const FlexGrid& g = *MSFlexGrid1[gkSamples];
    HeldRowName[Row] = Row < g.Rows() ? g.TextMatrix(Row, SampleCol::ID) : QString();
}

// Returns true only when the row exists in the grid, was noted for the sample file now open, and
// still shows the noted name. With EmptyRowToo, a row whose grid name and vm.SampleID are both
// empty also fits.
bool frmMain::HeldRowFits(int16_t Row, bool EmptyRowToo) const
{
    const FlexGrid& g = *MSFlexGrid1[gkSamples];
    if (Row < 1 || Row > 500 || Row >= g.Rows()) return false;
    if (HeldRowFile[Row].isEmpty() || HeldRowFile[Row] != vm.SampleFilePath) return false;
    const QString name = g.TextMatrix(Row, SampleCol::ID);
    return name == HeldRowName[Row] || (EmptyRowToo && name.isEmpty() && vm.SampleID[Row - 1].isEmpty());
}

// NewRow[r] gives the new row of old row r. A target outside 1 to 500, or an old row beyond
// NewRow's size, drops that row's held data.
void frmMain::MoveHeldRows(const QVector<int16_t>& NewRow)
{
    // Everything is built in fresh arrays first, so a move in either direction cannot overwrite an
    // entry that has not been read yet. Rows no entry moves to end up empty.
    QString copy[501][21];
    QString file[501], name[501];
    float factors[501][5] = {};
    for (int r = 1; r <= 500 && r < NewRow.size(); ++r) {
        const int to = NewRow[r];
        if (to < 1 || to > 500) continue;
        for (int c = 0; c <= 20; ++c) copy[to][c] = RestoreCopy[r][c];
        // The held number cell follows the row, keeping its marker.
        QString& head = copy[to][0];
        if (!head.isEmpty()) {
            const QString marker = head.startsWith(QLatin1String("*X ")) ? QStringLiteral("*X ")
                                   : head.startsWith(QLatin1String("* ")) ? QStringLiteral("* ")
                                                                         : QString();
            // For example, "*X 7" moving to row 5 becomes "*X 5", and a plain "7" becomes "5".
            head = marker + QString::number(to);
        }
        file[to] = HeldRowFile[r];
        name[to] = HeldRowName[r];
        for (int k = 0; k < 5; ++k) factors[to][k] = HeldRowFactors[r][k];
    }
    for (int r = 1; r <= 500; ++r) {
        for (int c = 0; c <= 20; ++c) RestoreCopy[r][c] = copy[r][c];
        HeldRowFile[r] = file[r];
        HeldRowName[r] = name[r];
        for (int k = 0; k < 5; ++k) HeldRowFactors[r][k] = factors[r][k];
    }
    // RestoreRow follows its row to the new position; a target below 1 or missing clears the
    // re-measurement state.
    if (RestoreRow >= 1 && RestoreRow <= 500) {
        const int to = RestoreRow < NewRow.size() ? NewRow[RestoreRow] : 0;
        if (to >= 1) {
            RestoreRow = int16_t(to);
        } else {
            // The overwritten row is gone with its sample.
            RemeasuredRowSaved = 0;
            RestoreRow = 0;
        }
    }
}

// Clears every held row, so a second "恢复" finds nothing to put back.
void frmMain::EmptyHeldRows()
{
    for (int r = 1; r <= 500; ++r) {
        for (int c = 0; c <= 20; ++c) RestoreCopy[r][c].clear();
        HeldRowFile[r].clear();
        HeldRowName[r].clear();
        for (float& f : HeldRowFactors[r]) f = 0;
    }
}

// The file's path is shown with the platform's native separators.
void frmMain::ReportUnsavedSampleFile(const QString& What)
{
    MsgBox(What + QStringLiteral("：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
           vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}

// The result a re-measurement replaced is put back first, then the deleted rows. The held data is
// emptied at the end whether or not the writes succeeded.
void frmMain::btReturn_Click()
{
    if (RefuseProtectedFileWrite()) return;
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    const QString file = vm.SampleFilePath;
    // After a failed write the rest is still put back on screen, but the
    // file is not written again and the failure is told once.
    bool writeFailed = false;
    auto write = [&](auto&& save) {
        if (writeFailed) return;
        try {
            save();
        } catch (const std::exception&) {
            writeFailed = true;
        }
    };
    {
        HiddenWhileWorking hidden(&g);

        // The result an accepted re-measurement replaced.
        const int16_t r = RestoreRow;
        // A replaced result needs the strict check: an emptied row does not fit here.
        if (RemeasuredRowSaved == vbTrue && HeldRowFits(r, false)) {
            const int i = r - 1;
            for (int ch = 0; ch < 4; ++ch) {
                if (!InUse(ch)) continue;
                const int f = SampleCol::Intensity(ch), c = SampleCol::Conc(ch);
                // A channel is put back only when both its intensity and its concentration were
                // held, so the two values of a channel are never mixed.
                if (RestoreCopy[r][f].isEmpty() || RestoreCopy[r][c].isEmpty()) continue;
                g.setTextMatrix(r, f, RestoreCopy[r][f]);
                g.setForeColorAt(r, f, vm.ChannelColor[ch]);
                vm.SampleIF[ch][i] = float(Val(RestoreCopy[r][f]));
                g.setTextMatrix(r, c, RestoreCopy[r][c]);
                g.setForeColorAt(r, c, vm.ChannelColor[ch]);
                vm.SampleConc[ch][i] = float(Val(RestoreCopy[r][c]));
            }
            // A row without a sample name is restored on screen only and is not written to the
            // file.
            if (!vm.SampleID[i].isEmpty()) write([&] { SaveSamplesMeasure(file, int16_t(i)); });
        }

        // Temporarily deleted rows.
        if (DeletedRowsSaved == vbTrue) {
            for (int16_t row = 1; row <= 500; ++row) {
                // Only rows whose held copy has a sample name, and which still fit, are restored.
                if (RestoreCopy[row][SampleCol::ID].isEmpty() || !HeldRowFits(row, true)) continue;
                const int i = row - 1;
                // Columns 0 through Repeats are copied, so column 0 gets back the held number text
                // with its marker.
                for (int c = 0; c <= SampleCol::Repeats; ++c) {
                    g.setTextMatrix(row, c, RestoreCopy[row][c]);
                    g.setForeColorAt(row, c, kButtonText);
                }
                vm.SampleID[i] = g.TextMatrix(row, SampleCol::ID);
                // The shape returns to 0, which undoes the 2 that the temporary delete set.
                vm.SampleShape[i] = 0;
                vm.SampleUnit[i] = UnitOfText(g.TextMatrix(row, SampleCol::Unit));
                try {
                    vm.RepeatCount[i] = CByte(Val(g.TextMatrix(row, SampleCol::Repeats)));
                    vm.SamplePo[i] = CInt(Val(g.TextMatrix(row, SampleCol::Position)));
                } catch (const VbError&) {
                    // a number out of range keeps the value the row has
                }
                // The factors come back in the order the delete held them: coefficient, Cy,
                // volume, X and AutoXSrate.
                vm.SampleCoef[i] = HeldRowFactors[row][0];
                vm.SampleCy[i] = HeldRowFactors[row][1];
                vm.SampleVolume[i] = HeldRowFactors[row][2];
                vm.SampleX[i] = HeldRowFactors[row][3];
                vm.AutoXSrate[i] = HeldRowFactors[row][4];
                for (int ch = 0; ch < 4; ++ch) {
                    if (!InUse(ch)) continue;
                    const int cols[3] = {SampleCol::Blank(ch), SampleCol::Intensity(ch), SampleCol::Conc(ch)};
                    float* values[3] = {&vm.SampleBlank[ch][i], &vm.SampleIF[ch][i], &vm.SampleConc[ch][i]};
                    for (int k = 0; k < 3; ++k) {
                        g.setTextMatrix(row, cols[k], RestoreCopy[row][cols[k]]);
                        g.setForeColorAt(row, cols[k], vm.ChannelColor[ch]);
                        *values[k] = float(Val(RestoreCopy[row][cols[k]]));
                    }
                }
                if (!vm.SampleID[i].isEmpty()) {
                    // Parameters are written before measurements, and once a write has failed
                    // neither of them is tried again.
                    write([&] { SaveSamplePara(file, int16_t(i)); });
                    write([&] { SaveSamplesMeasure(file, int16_t(i)); });
                }
            }
        }
    }
    // Runs even after a failed write, so the screen can then show rows that the file does not
    // hold.
    EmptyHeldRows();
    if (writeFailed) ReportUnsavedSampleFile(QStringLiteral("恢复的数据没有全部保存到样品文件"));
}
