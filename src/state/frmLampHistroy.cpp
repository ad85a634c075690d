/*
 * Modal dialog that edits the lamp register in a grid of one header row and 500 lamp rows.
 * Form_Load places each table record in the grid row equal to its ID. A cell click opens one
 * floating editor over the cell; Enter or the next click writes the editor's text back and fills
 * defaults into the row's empty cells. Saving checks that each switched-on channel has at most one
 * in-use lamp of its element, then rewrites the whole table. SelectedRow, EditOpen, EditRow and
 * EditCol carry the edit state between the click, key and button handlers.
 */
#include "state/frmLampHistroy.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/InstrConfig.h"
#include "state/VyrModule.h"

namespace {

// Table read by Form_Load, rewritten by cmdOK_Click and emptied by cmdClear_Click.
const QString kTable = QStringLiteral("LampHistroy");
// Row 0 is the header, so record IDs 1..500 map directly to grid rows.
constexpr int kRows = 501;
constexpr int32_t kCyan = 0xFFFF00;    // red 0, green 255, blue 255
constexpr int32_t kWindow = 0xFFFFFF;  // the window background

// Font given to the four floating editors.
QFont Song105()
{
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    return f;
}

// Maps a channel index to its label: 0 gives "A道" and 2 gives "C道". ChannelIndex does the reverse.
QString ChannelText(int ch) { return QString(QChar(65 + ch)) + QStringLiteral("道"); }

// A Null field shows as an empty cell.
QString CellText(const DbValue& v) { return v.IsNull() ? QString() : v.Text(); }

} // namespace

// The editors are created hidden; BeginCellEdit places them over a cell when it is clicked.
frmLampHistroy::frmLampHistroy()
{
    setWindowTitle("空芯阴极灯历史记录");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(TwipsToPixels(12135), TwipsToPixels(4140) - 30);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MoveTw(MSFlexGrid1, 60, 60, 10000, 3480);

    // Combo3 is editable, so any element text can be typed. Combo1 offers only "使用" (in use) and
    // "不使用" (not in use). Combo2 is filled in Form_Load.
    Combo3 = new VbComboBox(this);
    Combo3->setEditable(true);
    Combo1 = new VbComboBox(this);
    Combo1->addItems({"使用", "不使用"});
    Combo2 = new VbComboBox(this);
    Text1 = new VbTextBox(this);
    Text1->setFrame(false);
    for (QWidget* w : {static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Combo1),
                       static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Text1)}) {
        w->setFont(Song105());
        w->hide();
    }

    Label1 = new QLabel("注：在设置灯状态时，要注意同一个通道的多支同种元素灯中，只能有一支灯处于“使用”状态。", this);
    Label1->setWordWrap(true);
    MoveTw(Label1, 10200, 60, 1800, 1500);
    cmdOK = new QPushButton("保  存", this);
    cmdClear = new QPushButton("清  空", this);
    cmdDelete = new QPushButton("删  除", this);
    cmdCancel = new QPushButton("关  闭", this);
    int top = 1650;
    for (QPushButton* b : {cmdOK, cmdClear, cmdDelete, cmdCancel}) {
        MoveTw(b, 10440, top, 1320, 390);
        top += 460;
    }

    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    // Each KeyPress handler gets the key code by reference.
    connect(Combo1, &VbComboBox::KeyPress, this, [this](int16_t& k) { Combo1_KeyPress(k); });
    connect(Combo2, &VbComboBox::KeyPress, this, [this](int16_t& k) { Combo2_KeyPress(k); });
    connect(Combo3, &VbComboBox::KeyPress, this, [this](int16_t& k) { Combo3_KeyPress(k); });
    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Resets the edit state, builds the grid and editor lists, then loads the register.
void frmLampHistroy::Form_Load()
{
    SelectedRow = 0;
    EditOpen = 0;
    EditRow = EditCol = 0;

    FlexGrid& g = *MSFlexGrid1;
    g.setRows(kRows);
    g.setCols(9);
    g.setFixedRows(1);
    g.setFixedCols(1);
    static const char* const headers[9] = {"序号", "元素", "灯编号", "灯类型", "灯寿命(mA/h)",
                                           "已工作(mA/h)", "状态", "通道", "备注"};
    static const int widths[9] = {700, 800, 1400, 1100, 1300, 1400, 1100, 800, 1000};
    for (int c = 0; c < 9; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(headers[c]));
        g.setColWidth(c, widths[c]);
        g.setFixedAlignment(c, FlexGrid::flexAlignCenterCenter);
    }
    g.setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    for (int r = 1; r < kRows; ++r) g.setTextMatrix(r, 0, QString::number(r));

    Combo3->clear();
    for (const QString& e : vm.ElementText) Combo3->addItem(e);
    Combo3->setEditText(QString());
    Combo2->clear();
    // The list is limited by vm.ChannelCount: a 2-channel instrument offers only "A道" and "B道".
    for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) Combo2->addItem(ChannelText(ch));

    try {
        std::unique_ptr<Database> db = Database::Open(InstrConfigDbPath());
        std::unique_ptr<Recordset> rs = db->OpenRecordset(kTable);
        while (!rs->EOF_()) {
            const DbValue id = rs->Fields("ID");
            // A Null ID becomes 0, and that record is skipped like any ID outside 1..500.
            const int r = id.IsNull() ? 0 : id.Int();
            if (r >= 1 && r < g.Rows()) {
                g.setTextMatrix(r, 1, CellText(rs->Fields("Element")));
                g.setTextMatrix(r, 2, CellText(rs->Fields("Code")));
                g.setTextMatrix(r, 3, CellText(rs->Fields("Type")));
                g.setTextMatrix(r, 4, CellText(rs->Fields("alltime")));
                const DbValue use = rs->Fields("usetime");
                // Used hours are shown with five decimals, so 12.5 becomes "12.50000".
                g.setTextMatrix(r, 5, use.IsNull() ? QString() : Format(use.Sng(), "0.00000"));
                g.setTextMatrix(r, 6, CellText(rs->Fields("unit")));
                const DbValue ch = rs->Fields("Channel");
                // The stored channel number is shown as its label, so 1 becomes "B道".
                g.setTextMatrix(r, 7, ch.IsNull() ? QString() : ChannelText(ch.Byte()));
                g.setTextMatrix(r, 8, CellText(rs->Fields("meno")));
            }
            rs->MoveNext();
        }
    } catch (const VbError&) {
        // A register that cannot be read opens empty.
    }
    HideEditors();
}

void frmLampHistroy::HideEditors()
{
    Combo1->hide();
    Combo2->hide();
    Combo3->hide();
    Text1->hide();
}

void frmLampHistroy::MSFlexGrid1_Click() { BeginCellEdit(); }

// Highlights the clicked row and writes back any editor still open. It then opens the editor that
// belongs to the clicked column.
void frmLampHistroy::BeginCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    const int c = g.Col(), r = g.Row();
    SelectedRow = int16_t(r);
    for (int col = 1; col <= 8; ++col) g.setBackColorAt(r, col, kCyan);
    if (EditOpen) {
        EndCellEdit();
        EditOpen = 0;
    }
    // A click on the header row or on the number column opens no editor.
    if (r > 0 && c > 0) {
        EditOpen = 1;
        g.setRow(r);
        g.setCol(c);
        const int left = LeftTw(&g) + g.CellLeft();
        const int top = TopTw(&g) + g.CellTop();
        // Column 1 uses Combo3, column 6 uses Combo1 and column 7 uses Combo2. Column 5 (hours
        // used) gets no editor, so it cannot be edited here. Columns 2, 3, 4 and 8 use Text1.
        VbComboBox* combo = c == 1 ? Combo3 : c == 6 ? Combo1 : c == 7 ? Combo2 : nullptr;
        if (combo) {
            // The fixed-list combo selects the item matching the cell text, or nothing (-1) when
            // the text is not in its list.
            if (combo->isEditable()) combo->setEditText(g.Text());
            else combo->setCurrentIndex(combo->findText(g.Text()));
            // A combo is one cell plus 10 twips wide and keeps its own height; the text box covers
            // the cell exactly.
            MoveTw(combo, left, top, g.CellWidth() + 10, HeightTw(combo));
            combo->raise();
            combo->show();
            combo->setFocus();
        } else if (c != 5) {
            Text1->setText(g.Text());
            MoveTw(Text1, left, top, g.CellWidth(), g.CellHeight());
            Text1->raise();
            Text1->show();
            Text1->setFocus();
        }
    }
    // The cell is recorded even when no editor opened, so EndCellEdit later acts on this cell.
    EditCol = int16_t(c);
    EditRow = int16_t(r);
}

// Copies the text of the editor for EditCol into the cell and hides that editor. It then restores
// the row's colour and fills the row's defaults. A row outside 1..Rows-1 is left alone.
void frmLampHistroy::EndCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    if (EditRow < 1 || EditRow >= g.Rows()) return;
    switch (EditCol) {
    case 1: g.setTextMatrix(EditRow, 1, Combo3->Text()); Combo3->hide(); break;
    case 6: g.setTextMatrix(EditRow, 6, Combo1->Text()); Combo1->hide(); break;
    case 7: g.setTextMatrix(EditRow, 7, Combo2->Text()); Combo2->hide(); break;
    case 2: case 3: case 4: case 8:
        g.setTextMatrix(EditRow, EditCol, Text1->Text());
        Text1->hide();
        break;
    default: break;
    }
    for (int col = 1; col <= 8; ++col) g.setBackColorAt(EditRow, col, kWindow);
    FillRowDefaults(EditRow);
}

// Only a row with an element gets defaults, and only its empty cells change. For example, row 7
// with element "Hg" gets lamp number "7", "单阴极" (single cathode), life "5000", used "0", "不使用",
// "A道" and remark "无". Any other element gets "双阴极" (double cathode).
void frmLampHistroy::FillRowDefaults(int row)
{
    FlexGrid& g = *MSFlexGrid1;
    const QString element = g.TextMatrix(row, 1);
    if (element.isEmpty()) return;
    const bool mercury = element == QLatin1String("Hg") || element == QLatin1String("hg");
    const QString defaults[9] = {QString(), QString(), QString::number(row), mercury ? "单阴极" : "双阴极",
                                 "5000", "0", "不使用", "A道", "无"};
    for (int c = 2; c <= 8; ++c)
        if (g.TextMatrix(row, c).isEmpty()) g.setTextMatrix(row, c, defaults[c]);
}

void frmLampHistroy::EditorEnter(int16_t& KeyAscii, QWidget* editor)
{
    // Only Enter (13) closes the editor; other keys pass through unchanged.
    if (KeyAscii != 13) return;
    EndCellEdit();
    EditOpen = 0;
    if (editor == Text1) Text1->setText(QString());
    else if (auto* combo = static_cast<VbComboBox*>(editor); combo->isEditable()) combo->setEditText(QString());
    else combo->setCurrentIndex(-1);
}

void frmLampHistroy::Combo1_KeyPress(int16_t& KeyAscii) { EditorEnter(KeyAscii, Combo1); }
void frmLampHistroy::Combo2_KeyPress(int16_t& KeyAscii) { EditorEnter(KeyAscii, Combo2); }
void frmLampHistroy::Combo3_KeyPress(int16_t& KeyAscii) { EditorEnter(KeyAscii, Combo3); }
void frmLampHistroy::Text1_KeyPress(int16_t& KeyAscii) { EditorEnter(KeyAscii, Text1); }

// Empty or unknown text maps to 0, the same as "A道".
uint8_t frmLampHistroy::ChannelIndex(const QString& Text)
{
    for (int ch = 0; ch < 4; ++ch)
        if (Text == ChannelText(ch)) return uint8_t(ch);
    return 0;
}

void frmLampHistroy::cmdOK_Click()
{
    FlexGrid& g = *MSFlexGrid1;
    // Only one lamp of a channel's element may be in use on that channel.
    for (int k = 0; k < vm.ChannelCount && k < kChannels; ++k) {
        // Channels that are switched off are not checked.
        if (vm.ChannelOn[k] != vbTrue) continue;
        int count = 0;
        for (int i = 1; i < g.Rows(); ++i) {
            const QString element = g.TextMatrix(i, 1);
            if (element.isEmpty() || element != vm.ChannelElement[k]) continue;
            if (ChannelIndex(g.TextMatrix(i, 7)) != k || g.TextMatrix(i, 6) != QStringLiteral("使用")) continue;
            // Takes the hours of the matching in-use lamp. With no match, LampHours[k] keeps its
            // old value.
            vm.LampHours[k] = float(Val(g.TextMatrix(i, 5)));
            ++count;
        }
        if (count >= 2) {
            MsgBox("对于同种元素的多支空芯阴极灯，如果通道相同，那么只能有一支灯为“使用”状态。请重新设置灯的状态！");
            return;
        }
    }

    // The whole register is rewritten in one transaction: a failure keeps the old one.
    try {
        std::unique_ptr<Database> db = Database::Open(InstrConfigDbPath());
        db->BeginTrans();
        // Deletes every record and adds back each row that has an element, using the row number as
        // its ID, so a reload puts each row back in place.
        db->DeleteAllRows(kTable);
        std::unique_ptr<Recordset> rs = db->OpenRecordset(kTable);
        for (int i = 1; i < g.Rows(); ++i) {
            if (g.TextMatrix(i, 1).isEmpty()) continue;
            // Defaults are filled first, so the saved record (and the grid) has no empty cells in
            // columns 2..8.
            FillRowDefaults(i);
            rs->AddNew();
            rs->SetField("ID", i);
            rs->SetField("Element", g.TextMatrix(i, 1));
            rs->SetField("Code", g.TextMatrix(i, 2));
            rs->SetField("Type", g.TextMatrix(i, 3));
            rs->SetField("alltime", g.TextMatrix(i, 4));
            rs->SetField("usetime", g.TextMatrix(i, 5));
            rs->SetField("unit", g.TextMatrix(i, 6));
            // The channel is stored as an index; empty or unknown text is stored as 0.
            rs->SetField("Channel", int(ChannelIndex(g.TextMatrix(i, 7))));
            rs->SetField("meno", g.TextMatrix(i, 8));
            rs->Update();
        }
        rs->Close();
        db->CommitTrans();
        db->Close();
    } catch (const VbError&) {
        MsgBox("灯的记录无法保存到仪器配置数据库，原有记录没有改变！", vbExclamation, "操作提示");
        return;
    }
    // The dialog closes only after a successful commit.
    Unload();
}

// After confirmation, empties columns 1..7 of every row, leaving the remark column. It also
// deletes all table records at once, without waiting for a save.
void frmLampHistroy::cmdClear_Click()
{
    if (MsgBox("您确定清空所有记录吗？", vbOKCancel + vbExclamation, "提示") != vbOK) return;
    FlexGrid& g = *MSFlexGrid1;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c <= 7; ++c) g.setTextMatrix(r, c, QString());
    try {
        std::unique_ptr<Database> db = Database::Open(InstrConfigDbPath());
        db->BeginTrans();
        db->DeleteAllRows(kTable);
        db->CommitTrans();
        db->Close();
    } catch (const VbError&) {
        MsgBox("仪器配置数据库中的灯记录无法清空，原有记录没有改变！", vbExclamation, "操作提示");
    }
}

// Removes the selected row from the grid only; the table changes at the next save. Rows below it
// move up, so their saved IDs drop by one.
void frmLampHistroy::cmdDelete_Click()
{
    FlexGrid& g = *MSFlexGrid1;
    // A row that no longer exists (the grid shrank below it) is nothing to delete.
    if (SelectedRow == 0 || SelectedRow >= g.Rows()) {
        MsgBox("没有要删除的记录，请先选择记录再删除！");
        return;
    }
    const QString question = "您确定删除第" + QString::number(SelectedRow) + "号记录吗？";
    if (MsgBox(question, vbOKCancel + vbExclamation, "提示") != vbOK) return;
    const int below = SelectedRow + 1;
    Combo3->setEditText(below < g.Rows() ? g.TextMatrix(below, 1) : QString());
    // When only one lamp row is left.
    if (g.Rows() - g.FixedRows() <= 1) {
        // The only row left cannot be removed: it is emptied.
        for (int c = 1; c < g.Cols(); ++c) g.setTextMatrix(SelectedRow, c, QString());
        return;
    }
    g.RemoveItem(SelectedRow);
}

// Closes without writing, so unsaved grid edits are lost.
void frmLampHistroy::cmdCancel_Click() { Unload(); }
