/*
 * A dialog for editing the names and sampler positions of the ten sample blanks and the blank
 * repeat count. A click on a grid cell opens a frameless editor over it: Text3 for names, Text1
 * for positions. EndCellEdit writes the editor back and fills in default positions, and Enter
 * moves editing down a row. EditOpen, EditRow and EditCol carry the open cell between these calls.
 * OK checks the repeat count, clears the main blank results if they look unmeasured, and copies
 * each named row into the main blank grid and vm.BlankID and vm.BlankPl. Clear all empties the
 * grid, the results and the BlankData table.
 */
#include "ui/results/UnBlankSet.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/SamplerTable.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

constexpr int kBlankRows = 10;
// Upper bound of the blank repeat count checked by OK.
constexpr int kMaxRepeat = 20;

bool ChannelInUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// Row 1 gives "样品空白1".
QString FirstBlankName(int row) { return QStringLiteral("样品空白") + QString::number(row); }

// A typed position held to the configured tray; 254 and 255 ("blank1",
// "blank2") stand on the trays that have them.
bool PositionAboveTray(double v)
{
    const uint8_t type = vm.InstrCfg[InstrCfgIndex::SamplerType];
    // Sampler types up to 4 refuse anything above TrayPositions; with 60 positions, type 3 refuses
    // 254.
    if (type <= 4) return v > vm.TrayPositions;
    // A higher type also allows values from kPosBlank1 up to 255 but refuses 256 and above.
    return v > 255 || (v > vm.TrayPositions && v < kPosBlank1);
}

// 8 is backspace.
bool DigitOrBackspace(int16_t k) { return (k >= '0' && k <= '9') || k == 8; }

} // namespace

UnBlankSet::UnBlankSet() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("UnBlankSet"));
    setWindowTitle(QStringLiteral("设置样品空白"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setRows(11);
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    // 11 rows: the header and ten blanks.
    MoveTw(MSFlexGrid1, 120, 120, 4000, 3560);

    Text3 = new VbTextBox(this);
    // Frameless editors look like the cell they cover.
    Text3->setFrame(false);
    Text1 = new VbTextBox(this);
    Text1->setFrame(false);
    // Three digits allow any typed position up to 999; PositionAboveTray then bounds it.
    Text1->setMaxLength(3);

    Frame1 = new QGroupBox(QStringLiteral("空白重复次数："), this);
    MoveTw(Frame1, 4300, 120, 1900, 900);
    Text2 = new VbTextBox(Frame1);
    // Two digits are enough for counts up to 20.
    Text2->setMaxLength(2);
    Text2->setText(QStringLiteral("1"));
    MoveTw(Text2, 150, 380, 600, 330);
    Label1[1] = new QLabel(QStringLiteral("（1-20）次"), Frame1);
    MoveTw(Label1[1], 800, 420, 1050, 300);

    Command1 = new QPushButton(QStringLiteral("确定"), this);
    MoveTw(Command1, 4500, 1500, 1500, 450);
    Command3 = new QPushButton(QStringLiteral("全部清除"), this);
    MoveTw(Command3, 4500, 2200, 1500, 450);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    MoveTw(Command2, 4500, 2900, 1500, 450);
    Command2->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QPushButton* b : {Command1, Command2, Command3}) b->setAutoDefault(false);
    setFixedSize(TwipsToPixels(6400), TwipsToPixels(3800));

    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
    connect(Text3, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text3_KeyPress(k); });
    connect(Text2, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text2_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void UnBlankSet::Form_Load()
{
    FlexGrid& g = *MSFlexGrid1;
    const char* const heads[3] = {"序号", "空白名称", "位置"};
    const int widths[3] = {1200, 1500, 1200};
    for (int c = 0; c < 3; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(heads[c]));
        g.setFixedAlignment(c, FlexGrid::flexAlignCenterCenter);
        g.setColWidth(c, widths[c]);
    }
    for (int i = 1; i <= kBlankRows; ++i) {
        g.setTextMatrix(i, 0, QString::number(i));
        g.setTextMatrix(i, 1, vm.BlankID[i - 1]);
        // A position is shown only for named blanks.
        if (!vm.BlankID[i - 1].isEmpty()) g.setTextMatrix(i, 2, QString::number(vm.BlankPl[i - 1]));
    }
    // Hiding and emptying the editors and resetting the edit state means the first click writes
    // nothing stale back.
    for (VbTextBox* editor : {Text1, Text3}) {
        editor->setVisible(false);
        editor->setText(QString());
    }
    Text2->setText(QString::number(vm.BlankRepeat));
    EditOpen = 0;
    EditRow = 0;
    EditCol = 0;
}

void UnBlankSet::MSFlexGrid1_Click() { BeginCellEdit(); }

void UnBlankSet::BeginCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    // Row and column are read before EndCellEdit moves the grid's current cell to the edited one,
    // and are restored after.
    const int row = g.Row();
    const int col = g.Col();
    if (EditOpen > 0) {
        EndCellEdit();
        EditOpen = 0;
        g.setRow(row);
        g.setCol(col);
    }
    VbTextBox* editor = nullptr;
    // Column 1 holds names and column 2 positions; the header row and the number column open no
    // editor.
    if (row >= 1 && col == 1) editor = Text3;
    if (row >= 1 && col == 2) editor = Text1;
    if (editor) {
        EditOpen = 1;
        // The editor is placed at the grid's own left and top in twips plus the cell's offset.
        MoveTw(editor, LeftTw(&g) + g.CellLeft(), TopTw(&g) + g.CellTop(), g.CellWidth(), g.CellHeight());
        editor->setText(g.TextMatrix(row, col));
        editor->setVisible(true);
        editor->raise();
        editor->setFocus();
    }
    // These are recorded even when no editor opened, so a later EndCellEdit on column 0 writes
    // nothing.
    EditRow = int16_t(row);
    EditCol = int16_t(col);
}

int UnBlankSet::defaultPosition(int row) const
{
    if (row == 1) return vm.SamplerPos[4];
    // Each later row defaults to the position of the row above plus one; after "45" in row 2, row
    // 3 gets 46.
    return int(Val(MSFlexGrid1->TextMatrix(row - 1, 2))) + 1;
}

void UnBlankSet::EndCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    // A header row or an empty edit state writes nothing back.
    if (EditRow < 1 || EditRow > kBlankRows) return;
    g.setRow(EditRow);
    g.setCol(EditCol);
    if (EditCol == 1) {
        QString name = Text3->Text();
        // Row 1 is never left unnamed: an emptied name becomes "样品空白1".
        if (name.isEmpty() && EditRow == 1) name = FirstBlankName(1);
        g.setTextMatrix(EditRow, 1, name);
        Text3->setVisible(false);
        // Naming a row also overwrites its position with the default from the row above.
        if (!name.isEmpty()) g.setTextMatrix(EditRow, 2, QString::number(defaultPosition(EditRow)));
    } else if (EditCol == 2) {
        if (g.TextMatrix(EditRow, 1).isEmpty()) return;  // nothing to place
        QString text = Text1->Text();
        // A too-high position is cut to TrayPositions, so 80 on a 60-position tray becomes 60.
        if (PositionAboveTray(Val(text))) text = QString::number(vm.TrayPositions);
        // An empty position gets the default position.
        if (text.isEmpty()) text = QString::number(defaultPosition(EditRow));
        g.setTextMatrix(EditRow, 2, text);
        Text1->setVisible(false);
        Text1->setText(QString());
    }
}

void UnBlankSet::enterInEditor()
{
    EndCellEdit();
    EditOpen = 0;
    // Enter commits and reopens the same column's editor on the next row; on row 10 both editors
    // are hidden.
    if (EditRow < kBlankRows) {
        MSFlexGrid1->setRow(EditRow + 1);
        MSFlexGrid1->setCol(EditCol);
        BeginCellEdit();
    } else {
        // The last row: the editing ends here.
        Text1->setVisible(false);
        Text3->setVisible(false);
    }
}

void UnBlankSet::Text1_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        // Enter is swallowed so the box does not take it as text.
        KeyAscii = 0;
        enterInEditor();
        return;
    }
    if (DigitOrBackspace(KeyAscii)) return;
    KeyAscii = 0;
    Beep();
}

void UnBlankSet::Text3_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        // The name editor accepts every other key as typed.
        KeyAscii = 0;
        enterInEditor();
    }
}

void UnBlankSet::Text2_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // Values below 1 become "1", so "0" stores a count of 1; the upper bound is checked only
        // by OK.
        if (Val(Text2->Text()) < 1) Text2->setText(QStringLiteral("1"));
        vm.BlankRepeat = CInt(Val(Text2->Text()));
        return;
    }
    if (DigitOrBackspace(KeyAscii)) return;
    KeyAscii = 0;
    Beep();
}

void UnBlankSet::Command1_Click()
{
    const double count = Val(Text2->Text());
    // A count of 0 would leave the sample-blank run dividing by no readings.
    if (count > kMaxRepeat || count < 1) {
        MsgBox(QStringLiteral("空白重复次数超出限定范围！"), vbOKOnly, QStringLiteral("提示"));
        return;
    }
    vm.BlankRepeat = CInt(count);

    frmMain& m = frmMain::Get();
    FlexGrid& main = *m.MSFlexGrid1[gkSampleBlanks];
    // Row 1 of the main blank grid counts as unmeasured if its name still begins with "StdBlk" or
    // any channel in use lacks an intensity; the main blank results are then cleared.
    bool unmeasured = main.TextMatrix(1, BlankCol::Name).startsWith(QLatin1String("StdBlk"));
    for (int ch = 0; ch < 4; ++ch)
        if (ChannelInUse(ch) && main.TextMatrix(1, BlankCol::Intensity(ch)).isEmpty()) unmeasured = true;
    if (unmeasured) m.ClearResults(gkSampleBlanks);

    // After OK, the first blank always has a name and a position.
    if (vm.BlankID[0].isEmpty()) {
        vm.BlankID[0] = FirstBlankName(1);
        vm.BlankPl[0] = vm.SamplerPos[4];
    }
    FlexGrid& g = *MSFlexGrid1;
    for (int i = 1; i <= kBlankRows; ++i) {
        if (i == 1 && g.TextMatrix(1, 1).isEmpty()) {
            g.setTextMatrix(1, 1, FirstBlankName(1));
            g.setTextMatrix(1, 2, QString::number(vm.SamplerPos[4]));
        }
        const QString name = g.TextMatrix(i, 1);
        // Unnamed rows are skipped, so their main-grid rows and vm entries keep their earlier
        // values.
        if (name.isEmpty()) continue;
        const QString pos = g.TextMatrix(i, 2);
        main.setTextMatrix(i, BlankCol::Name, name);
        main.setTextMatrix(i, BlankCol::Position, pos);
        vm.BlankID[i - 1] = name;
        vm.BlankPl[i - 1] = CInt(Val(pos));
    }
    Unload();
}

void UnBlankSet::Command2_Click() { Unload(); }

void UnBlankSet::Command3_Click()
{
    // Cancel returns with nothing cleared.
    if (MsgBox(QStringLiteral("是否清除所有样品空白信息和数据？"), vbOKCancel + vbExclamation, QString()) == vbCancel)
        return;
    for (int i = 1; i <= kBlankRows; ++i) {
        MSFlexGrid1->setTextMatrix(i, 1, QString());
        MSFlexGrid1->setTextMatrix(i, 2, QString());
    }
    frmMain& m = frmMain::Get();
    m.ClearResults(gkSampleBlanks);
    // Failing to clear BlankData in the sample file is reported and not rethrown, and the grid and
    // results stay cleared.
    try {
        m.Clear_DataBase(vm.SampleFilePath, QStringLiteral("BlankData"));
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("样品空白数据没有从样品文件中清除：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
               vbExclamation, QStringLiteral("操作提示"));
    }
}

void UnBlankSet::closeEvent(QCloseEvent* e)
{
    // Closing through the frame acts like cancel: nothing is copied to the main grid or to vm.
    e->accept();
    Unload();
}
