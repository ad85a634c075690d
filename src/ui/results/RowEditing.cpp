// The sample list commands of the grids' context menu: copying rows as
// text, deleting rows temporarily (greyed, held for "恢复"), deleting them
// for good and inserting an empty row. The file is changed first, in one
// transaction; the grid follows only when the file took the change.
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QClipboard>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/results/HiddenWhileWorking.h"
#include "ui/results/ResultGrids.h"
#include "ui/results/SampleRenumber.h"

namespace {

constexpr int32_t kGreyText = 0x808080;
const QString kBlanks = QStringLiteral("    ");

bool AnyNamedRow(const FlexGrid& g)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, SampleCol::ID).isEmpty()) return true;
    return false;
}

bool RefuseWithoutSamples(const FlexGrid& g)
{
    if (AnyNamedRow(g)) return false;
    MsgBox(QStringLiteral("没有样品数据，不能进行删除！"), vbOKOnly | vbExclamation, QStringLiteral("操作提示"));
    return true;
}

// The sample tables read back into the grid and the arrays after the rows
// were renumbered (or were not); a failure leaves what the grid was given.
void ReadBackSampleTables(frmMain& f, const QString& file)
{
    UnreadTables unread;
    try {
        f.RunTableLoads(file, {{"SamplePara", &frmMain::LoadSamplePara},
                               {"SamplesMeasure", &frmMain::LoadSamplesMeasure},
                               {"RepeatSample", &frmMain::LoadRepeatSample}});
    } catch (const std::exception&) {
    }
    // Rows the grid no longer shows must not be overwritten by its empty ones.
    f.ReportTablesNotRead(file, unread);
}

// The four sample tables renumbered by plan in one transaction. On a
// failure the file is unchanged: the operator is told once (Refusal, with
// the file's name), the grid is read back from the file and false returned.
bool RenumberOrReadBack(frmMain& f, FlexGrid& g, const QString& file, const SampleRenumbering& plan,
                        const QString& Refusal)
{
    try {
        RenumberSampleRecords(file, plan);
        return true;
    } catch (const std::exception&) {
        f.ReportUnsavedSampleFile(Refusal);
        HiddenWhileWorking hidden(&g);
        ReadBackSampleTables(f, file);
        return false;
    }
}

// An edit still open belongs to a row that is about to move: it is closed.
// The marker in front of a row number ("* " or "*X "), empty when none.
QString MarkerOf(const QString& head)
{
    if (head.startsWith(QLatin1String("*X "))) return QStringLiteral("*X ");
    if (head.startsWith(QLatin1String("* "))) return QStringLiteral("* ");
    return QString();
}

} // namespace

void frmMain::menuCopy_Click()
{
    int k = gkSamples;
    if (SSTab1->Tab() == 1) {
        const int kinds[3] = {gkSampleBlanks, gkStandards, gkSamples};
        if (SSTab2->Tab() >= 0 && SSTab2->Tab() <= 2) k = kinds[SSTab2->Tab()];
    } else if (SSTab1->Tab() == 2) {
        const int kinds[4] = {gkPrecision, gkDetectLimit, gkInstrumentTest, gkBlankWash};
        if (SSTab4->Tab() >= 0 && SSTab4->Tab() <= 3) k = kinds[SSTab4->Tab()];
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    const FlexGrid& g = *MSFlexGrid1[k];
    QString text;
    if (k == gkSamples) {
        // Every column, the last one (channel D's concentration) included.
        for (int r = 1; r < g.Rows(); ++r) {
            if (!IsSampleRowMarked(int16_t(r))) continue;
            for (int c = 0; c < g.Cols(); ++c) text += g.TextMatrix(r, c) + kBlanks;
            text += QLatin1Char('\r');
        }
    } else {
        const int r = EditRow[k];
        if (r >= 0 && r < g.Rows())
            for (int c = 0; c < g.Cols(); ++c) text += g.TextMatrix(r, c) + kBlanks;
    }
    clipboard->setText(text);
}

void frmMain::menuDelete_Click()
{
    if (RefuseProtectedFileWrite()) return;
    TempDeleteSaved = 0;
    RedoSaved = 0;
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    if (RefuseWithoutSamples(g)) return;
    if (MsgBox(QStringLiteral("您确定删除选中的样品吗？"), vbOKCancel | vbExclamation, QStringLiteral("提示")) != vbOK) return;

    QVector<int> rows;
    for (int r = 1; r < g.Rows() && r <= 500; ++r)
        if (IsSampleRowMarked(int16_t(r))) rows << r;
    if (rows.isEmpty()) return;

    // The marks go into the file at once, or not at all.
    const QString file = vm.SampleFilePath;
    try {
        RefuseOlderDatabaseWrite(file);
        SampleTable t(file, QStringLiteral("SamplePara"));
        Recordset& rs = t.Rs();
        t.Db().BeginTrans();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            for (int r : rows) {
                if (FieldIsNumber(rs, QStringLiteral("ID"), r) &&
                    FieldIsText(rs, QStringLiteral("SampleID"), g.TextMatrix(r, SampleCol::ID))) {
                    rs.Edit();
                    rs.SetField(QStringLiteral("Shape"), 2);
                    rs.Update();
                    break;
                }
            }
            rs.MoveNext();
        }
        t.Db().CommitTrans();
    } catch (const std::exception&) {
        ReportUnsavedSampleFile(QStringLiteral("样品没有删除，样品文件没有改变"));
        return;
    }

    HiddenWhileWorking hidden(&g);
    for (int r : rows) {
        for (int c = 0; c < g.Cols() && c <= 20; ++c) {
            RestoreCopy[r][c] = g.TextMatrix(r, c);
            g.setForeColorAt(r, c, kGreyText);
        }
        const int i = r - 1;
        vm.SampleShape[i] = 2;
        NoteHeldRow(int16_t(r));
        const float factors[5] = {vm.SampleCoef[i], vm.SampleCy[i], vm.SampleVolume[i], vm.SampleX[i], vm.AutoXSrate[i]};
        for (int k = 0; k < 5; ++k) HeldRowFactors[r][k] = factors[k];
        TempDeleteSaved = vbTrue;
    }
}

void frmMain::menuDeleteC_Click()
{
    if (RefuseProtectedFileWrite()) return;
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    if (RefuseWithoutSamples(g)) return;
    if (MsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), vbOKCancel | vbExclamation, QStringLiteral("提示")) != vbOK) return;
    CloseGridEditor(gkSamples);

    const QString file = vm.SampleFilePath;
    const int last = std::min(g.Rows() - 1, 500);
    const bool singleRow = g.Rows() == 2;
    QVector<bool> deleted(501, false);
    QVector<QString> names(501);
    int count = 0;
    bool rangeHit = false;
    for (int r = 1; r <= last; ++r) {
        deleted[r] = singleRow || IsSampleRowMarked(int16_t(r));
        if (!deleted[r]) continue;
        names[r] = vm.SampleID[r - 1];
        ++count;
        if (r >= SelFirstRow && r <= SelLastRow) rangeHit = true;
    }
    const SampleRenumbering plan = SampleRenumbering::Deleting(deleted, names);
    if (count > 0 && !RenumberOrReadBack(*this, g, file, plan, QStringLiteral("样品没有删除，样品文件没有改变")))
        return;

    HiddenWhileWorking hidden(&g);
    if (count > 0) {
        // The rows below each deleted one move up with their texts and
        // colours; the grid is shortened once at the end.
        int first = 0, to = 1;
        for (int r = 1; r <= last; ++r) {
            if (deleted[r]) {
                if (first == 0) first = r;
                continue;
            }
            if (to != r) {
                for (int c = 0; c < g.Cols(); ++c) {
                    g.setTextMatrix(to, c, g.TextMatrix(r, c));
                    g.setForeColorAt(to, c, g.ForeColorAt(r, c));
                    g.setBackColorAt(to, c, g.BackColorAt(r, c));
                }
            }
            ++to;
        }
        g.setRows(std::max(to, 2));
        const int newLast = last - count;
        RenumberSampleArrays(plan, std::max(newLast, 0));
        MoveHeldRows(plan.to);
        if (newLast < 1) {
            // The only row left is emptied instead of removed.
            ClearResults(gkSamples);
            vm.GridCount[0] = 0;
        }
        for (int r = std::max(first, 1); r < g.Rows(); ++r)
            g.setTextMatrix(r, 0, MarkerOf(g.TextMatrix(r, 0)) + QString::number(r));
        if (rangeHit) SelLastRow = int16_t(SelFirstRow - 1);
    }
    if (!singleRow) ReadBackSampleTables(*this, file);
}

void frmMain::menuInsert_Click()
{
    if (RefuseProtectedFileWrite()) return;
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    const int last = g.Rows() - 1;
    if (last >= 500) return;
    const int s = EditRow[0];
    if (s < 1 || s > last) return;
    CloseGridEditor(gkSamples);

    const QString file = vm.SampleFilePath;
    const SampleRenumbering plan = SampleRenumbering::Inserting(s, last);
    if (!RenumberOrReadBack(*this, g, file, plan, QStringLiteral("样品没有插入，样品文件没有改变"))) return;

    HiddenWhileWorking hidden(&g);
    // The rows from s on move one down with their texts and colours.
    g.AddItem(QString(), s);
    for (int r = s + 1; r < g.Rows(); ++r) g.setTextMatrix(r, 0, MarkerOf(g.TextMatrix(r, 0)) + QString::number(r));
    g.setTextMatrix(s, 0, QString::number(s));
    g.setBackColorAt(s, 0, vbWindowBackground);
    RenumberSampleArrays(plan, last + 1);
    MoveHeldRows(plan.to);
    if (SelFirstRow >= s) ++SelFirstRow;
    if (SelLastRow >= s) ++SelLastRow;

    g.setRow(s);
    g.setCol(0);
    SelectGridCell(gkSamples);
    ReadBackSampleTables(*this, file);
    EditRow[0] = int16_t(s);
    g.setRow(s);
    g.setTextMatrix(s, 0, QString::number(s));
    for (int c = 1; c < g.Cols(); ++c) g.setTextMatrix(s, c, QString());
}
