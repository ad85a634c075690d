/*
 * Lists the replicates of one sample row and lets the user edit each replicate's tray position. A
 * frameless text box is laid over a position cell when it is clicked, and the value is committed
 * by Enter or by the next click. A commit writes into vm.RepeatPos, and for the first replicate
 * also into vm.SamplePo. "保存样品位置" saves every replicate to the sample file. "关闭" copies the sample
 * position back into the main grid before unloading.
 */
#include "ui/results/frmAutoSample.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

frmAutoSample::frmAutoSample() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("frmAutoSample"));
    setWindowTitle(QStringLiteral("设置样品位置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MoveTw(MSFlexGrid1, 120, 120, 3900, 3000);
    Text1 = new VbTextBox(this);
    Text1->setFrame(false);
    Text1->setMaxLength(3);
    Image1 = new QLabel(this);
    MoveTw(Image1, 4300, 120, 1500, 1200);
    CmdSave = new QPushButton(QStringLiteral("保存样品位置"), this);
    MoveTw(CmdSave, 4200, 1700, 1700, 450);
    cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    MoveTw(cmdCancel, 4200, 2400, 1700, 450);
    for (QPushButton* b : {CmdSave, cmdCancel}) b->setAutoDefault(false);
    setFixedSize(TwipsToPixels(6100), TwipsToPixels(3300));
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmAutoSample::Form_Load()
{
    // GridRow[0] is the selected 1-based row of the main sample grid; the clamp keeps row_ a valid
    // index even when GridRow[0] is 0 or above 500.
    row_ = std::clamp(vm.GridRow[0] - 1, 0, 499);
    const int n = vm.RepeatCount[row_];
    FlexGrid& g = *MSFlexGrid1;
    // One grid row per replicate below header row 0.
    g.setRows(n + 1);
    const char* const heads[3] = {"重复次数", "样品标识", "样品位置"};
    const int widths[3] = {1200, 1400, 1200};
    for (int c = 0; c < 3; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(heads[c]));
        g.setColWidth(c, widths[c]);
        g.setColAlignment(c, FlexGrid::flexAlignCenterCenter);
    }
    Text1->setVisible(false);
    EditOpen = 0;
    EditRow = 0;
    EditCol = 0;
    if (vm.SampleID[row_].isEmpty()) return;
    // Rows are filled only for a named sample with more than one replicate; labels read
    // count-index, e.g. "3-1" to "3-3" for three replicates.
    if (n > 1) {
        for (int i = 1; i <= n; ++i) {
            g.setTextMatrix(i, 0, QStringLiteral("%1-%2").arg(n).arg(i));
            g.setTextMatrix(i, 1, vm.SampleID[row_]);
            g.setTextMatrix(i, 2, QString::number(vm.RepeatPos[row_][i - 1]));
        }
    }
}

void frmAutoSample::MSFlexGrid1_Click() { BeginCellEdit(); }

void frmAutoSample::BeginCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    // Row and Col are read first because EndCellEdit moves the current cell to the cell being
    // committed; they are restored afterwards.
    const int row = g.Row();
    const int col = g.Col();
    if (EditOpen > 0) {
        EndCellEdit();
        EditOpen = 0;
        g.setRow(row);
        g.setCol(col);
    }
    // Only position cells (column 2 below the header) open the editor, which is placed over the
    // cell in twips.
    if (row >= 1 && col == 2) {
        EditOpen = 1;
        MoveTw(Text1, LeftTw(&g) + g.CellLeft(), TopTw(&g) + g.CellTop(), g.CellWidth(), g.CellHeight());
        Text1->setText(g.TextMatrix(row, col));
        Text1->setVisible(true);
        Text1->raise();
        Text1->setFocus();
    }
    // The clicked cell is recorded even when no editor opens; a later EndCellEdit ignores it
    // because it is not a position cell.
    EditRow = int16_t(row);
    EditCol = int16_t(col);
}

void frmAutoSample::EndCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    // Skips the header row, other columns, and a row beyond the current row count.
    if (EditRow < 1 || EditRow >= g.Rows() || EditCol != 2) return;
    g.setRow(EditRow);
    g.setCol(EditCol);
    QString text = Text1->Text();
    // A position past the tray is capped: with 60 positions, "75" becomes "60".
    if (Val(text) > vm.TrayPositions) text = QString::number(vm.TrayPositions);
    g.setTextMatrix(EditRow, 2, text);
    // An emptied cell falls back to the sample's own position.
    if (g.TextMatrix(EditRow, 2).isEmpty()) g.setTextMatrix(EditRow, 2, QString::number(vm.SamplePo[row_]));
    const int16_t pos = CInt(Val(g.TextMatrix(EditRow, 2)));
    // The first replicate's position is also the sample's position, so the two stay equal.
    if (EditRow == 1) vm.SamplePo[row_] = pos;
    vm.RepeatPos[row_][EditRow - 1] = pos;
    Text1->setVisible(false);
}

void frmAutoSample::Text1_KeyPress(int16_t& KeyAscii)
{
    // Enter commits and clears EditOpen, so the next click does not commit the same cell again;
    // zeroing KeyAscii swallows the key.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        EndCellEdit();
        EditOpen = 0;
        return;
    }
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}

void frmAutoSample::CmdSave_Click()
{
    if (frmMain::Get().RefuseProtectedFileWrite()) return;
    try {
        // Replicates are saved by zero-based index; a failure stops the remaining ones and the
        // dialog stays open.
        for (int i = 1; i <= vm.RepeatCount[row_]; ++i)
            SaveRepeatSample(vm.SampleFilePath, int16_t(row_), int16_t(i - 1));
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("样品位置没有保存到样品文件：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
               vbExclamation, QStringLiteral("操作提示"));
    }
}

void frmAutoSample::cmdCancel_Click()
{
    // For a row without a sample ID, nothing is written back and the dialog is not unloaded.
    if (vm.SampleID[row_].isEmpty()) return;
    frmMain& m = frmMain::Get();
    FlexGrid& samples = *m.MSFlexGrid1[gkSamples];
    const QString pos = QString::number(vm.SamplePo[row_]);
    // The main grid's position cell for the selected row gets the sample position, which an edit
    // of replicate 1 may have changed; the bounds test keeps the write inside the grid.
    if (vm.GridRow[0] >= 0 && vm.GridRow[0] < samples.Rows())
        samples.setTextMatrix(vm.GridRow[0], SampleCol::Position, pos);
    m.Text9->setText(pos);
    m.Text9->setVisible(false);
    m.Command1->setVisible(false);
    Unload();
}

void frmAutoSample::closeEvent(QCloseEvent* e)
{
    // Closing through the frame unloads without writing the position back to the main grid, unlike
    // "关闭".
    e->accept();
    Unload();
}
