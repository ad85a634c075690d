// The recommended-conditions dialog: its form, the grid of eleven element
// rows, the industry list and the four buttons.
#include "ui/conditions/tjConditionForm.h"

#include "platform/FlexGrid.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/conditions/ConditionLibrary.h"
#include "ui/conditions/ConditionNumbers.h"
#include "ui/main/frmMain.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <exception>
#include <vector>

namespace {

const char* const kTitle = "操作提示";

void Notice(const QString& text) { MsgBox(text, vbExclamation, QString::fromUtf8(kTitle)); }
bool Question(const QString& text)
{
    return MsgBox(text, vbOKCancel + vbExclamation, QString::fromUtf8(kTitle)) == vbOK;
}

const char16_t* const kHeaders[13] = {u"序号", u"元素", u"总电流", u"辅阴极电流", u"负高压",
                                      u"原子花器高度", u"原子花器温度", u"载气流量", u"屏蔽气流量",
                                      u"读数时间", u"延迟时间", u"读数方式", u"测量方式"};

QString ModeText(const QString (&texts)[2], uint8_t index) { return texts[index < 2 ? index : 0]; }

// Columns read back as whole numbers and as reals.
bool WholeColumn(int c) { return c == 2 || c == 3 || c == 4 || c == 6 || c == 7 || c == 8 || c == 9; }
bool RealColumn(int c) { return c == 5 || c == 10; }

int16_t* WholeVariable(int c)
{
    switch (c) {
    case 2: return &vm.CondLibMainCurrent;
    case 3: return &vm.CondLibSubCurrent;
    case 4: return &vm.CondLibPmt;
    case 6: return &vm.CondLibTempture;
    case 7: return &vm.CondLibCarryFlux;
    case 8: return &vm.CondLibScreenFlux;
    case 9: return &vm.CondLibReadTime;
    default: return nullptr;
    }
}

} // namespace

// Widgets come first because Form_Load writes into the grid and the labels straight away. The size
// is given in twips and turned into pixels.
tjConditionForm::tjConditionForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tjConditionForm"));
    setWindowTitle(QStringLiteral("推荐条件设置及选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    setFont(f);
    setFixedSize(TwipsToPixels(10005), TwipsToPixels(5040));
    buildForm();
    Form_Load();
}

void tjConditionForm::buildForm()
{
    ListView1 = new QTreeWidget(this);
    MoveTw(ListView1, 240, 240, 2535, 3975);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("类别"), QStringLiteral("序号"), QString()});
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnWidth(0, TwipsToPixels(1800));
    ListView1->setColumnWidth(1, TwipsToPixels(600));
    ListView1->setColumnWidth(2, TwipsToPixels(100));
    // A click in the list only records the industry. Its rows are loaded when button 0 is pressed.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ListView1_ItemClick(item); });

    Frame1[0] = new QGroupBox(this);
    MoveTw(Frame1[0], 2880, 150, 4575, 495);
    Label1[0] = new QLabel(QStringLiteral("当前行业类别："), Frame1[0]);
    MoveTw(Label1[0], 120, 200);
    Label1[1] = new QLabel(QStringLiteral("当前行业类别："), Frame1[0]);
    MoveTw(Label1[1], 1560, 200);
    Frame1[1] = new QGroupBox(this);
    MoveTw(Frame1[1], 7560, 150, 2175, 495);
    Label1[3] = new QLabel(QStringLiteral("当前元素："), Frame1[1]);
    MoveTw(Label1[3], 240, 195);
    Label1[2] = new QLabel(QStringLiteral("Hg"), Frame1[1]);
    MoveTw(Label1[2], 1320, 195);
    // All four labels exist by this point, so each one is sized to its initial caption.
    for (QLabel* l : Label1) l->adjustSize();

    MSFlexGrid1 = new FlexGrid(this);
    MoveTw(MSFlexGrid1, 2880, 720, 6855, 3495);
    // Row 0 holds the headers and rows 1 to 11 hold the element conditions. The 13 columns match
    // kHeaders one for one. Column 0 shows the row number.
    MSFlexGrid1->setRows(12);
    MSFlexGrid1->setCols(13);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });

    // The editor stays hidden until a click on a cell in columns 1 to 10 places it over that cell.
    txtEdit = new VbTextBox(this);
    txtEdit->setFrame(false);
    txtEdit->setVisible(false);
    connect(txtEdit, &VbTextBox::KeyPress, this, [this](int16_t& k) { txtEdit_KeyPress(k); });

    static const char16_t* captions[4] = {u"选择行业类别", u"编辑元素", u"保存", u"选择并调入参数"};
    static const int lefts[4] = {240, 3000, 4560, 6120};
    static const int widths[4] = {2535, 1455, 1455, 2055};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        MoveTw(Command1[i], lefts[i], 4440, widths[i], 375);
        // None of the four buttons takes Enter when focused, so OKButton stays the only default
        // button.
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    OKButton = new QPushButton(QStringLiteral("返回"), this);
    MoveTw(OKButton, 8280, 4440, 1455, 375);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
}

// Each of the eleven rows starts with the same shared CondLib values and an empty element column.
// The grid changes only when an industry is loaded with button 0.
void tjConditionForm::Form_Load()
{
    Label1[1]->setText(QString());
    Label1[2]->setText(QString());
    EditsUnsaved = 0;
    SelectedElementRow = -1;
    SelectedIndustry.clear();

    FlexGrid& g = *MSFlexGrid1;
    const QFontMetrics fm(font());
    for (int c = 0; c < 13; ++c) {
        const QString h = QString::fromUtf16(kHeaders[c]);
        g.setTextMatrix(0, c, h);
        // Each column is as wide as its caption plus 100 twips.
        g.setColWidth(c, PixelsToTwips(fm.horizontalAdvance(h)) + 100);
    }
    // ShowConditionRow counts from zero, so 0 to 10 fill grid rows 1 to 11.
    for (int16_t r = 0; r <= 10; ++r) ShowConditionRow(r);

    // When the library file is missing it is created, and the industry list is left unfilled.
    if (!FileExists(ConditionLibrary::Path())) {
        // The list stays empty this time; the next opening lists the categories.
        CreateConditionDatabase();
        return;
    }
    listIndustries();
}

void tjConditionForm::listIndustries()
{
    try {
        for (const ConditionLibrary::Industry& row : ConditionLibrary::Industries()) {
            auto* item = new QTreeWidgetItem(ListView1);
            item->setText(0, row.kind);
            item->setText(1, QString::number(row.id));
        }
    } catch (const std::exception&) {
        // Items added before the failure are removed, so a partly read list is never shown.
        ListView1->clear();
        Notice(QStringLiteral("推荐条件库无法读取：\n") + QDir::toNativeSeparators(ConditionLibrary::Path()));
    }
}

void tjConditionForm::CreateConditionDatabase() { ConditionLibrary::Create(); }

void tjConditionForm::ListView1_ItemClick(QTreeWidgetItem* item)
{
    if (item) SelectedIndustry = item->text(0);
}

// An open editor is committed before the selection moves, so its text lands in its own cell. The
// clicked row is recorded even outside the editable area. The header row gives 0, which buttons 1
// and 3 refuse because they need at least 1. Columns 0, 11 and 12 never open the editor.
void tjConditionForm::MSFlexGrid1_Click()
{
    FlexGrid& g = *MSFlexGrid1;
    const int row = g.Row(), col = g.Col();
    if (EditOpen) CommitCellEdit();
    SelectedElementRow = int16_t(row);
    if (row < 1 || row > 11 || col < 1 || col > 10) return;
    g.setRow(row);
    g.setCol(col);
    EditRow = int16_t(row);
    EditCol = int16_t(col);
    EditOpen = true;
    txtEdit->setText(g.TextMatrix(row, col));
    // The editor is placed in the form's twips at the grid's own offset plus the cell's offset
    // inside the grid.
    MoveTw(txtEdit, LeftTw(&g) + g.CellLeft(), TopTw(&g) + g.CellTop(), g.CellWidth(), g.CellHeight());
    txtEdit->setVisible(true);
    txtEdit->raise();
    txtEdit->setFocus();
}

void tjConditionForm::txtEdit_KeyPress(int16_t& KeyAscii)
{
    // Enter is consumed and commits the edit. Backspace always passes. Columns 5 and 10 also
    // accept a decimal point through the real flag. A refused key is cleared and beeps.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CommitCellEdit();
        return;
    }
    if (EditCol == 1 || KeyAscii == 8) return;  // the element takes any text
    if (NumericKeyPasses(KeyAscii, RealColumn(EditCol))) return;
    KeyAscii = 0;
    Beep();
}

// When no editor is open this returns at once, so repeated calls do nothing. The form is marked
// unsaved only if the text really changed: opening a cell and pressing Enter with no change leaves
// EditsUnsaved at 0.
void tjConditionForm::CommitCellEdit()
{
    if (!EditOpen) return;
    EditOpen = false;
    FlexGrid& g = *MSFlexGrid1;
    if (g.TextMatrix(EditRow, EditCol) != txtEdit->Text()) {
        g.setTextMatrix(EditRow, EditCol, txtEdit->Text());
        EditsUnsaved = -1;
    }
    txtEdit->setVisible(false);
}

// Row counts from zero, so Row 2 writes grid row 3. Every column except the element (column 1) is
// rewritten from the shared CondLib variables. The cursor is left at column 12.
void tjConditionForm::ShowConditionRow(int16_t Row)
{
    FlexGrid& g = *MSFlexGrid1;
    const int r = Row + 1;
    g.setTextMatrix(r, 0, QString::number(r));
    g.setTextMatrix(r, 2, QString::number(vm.CondLibMainCurrent));
    g.setTextMatrix(r, 3, QString::number(vm.CondLibSubCurrent));
    g.setTextMatrix(r, 4, QString::number(vm.CondLibPmt));
    g.setTextMatrix(r, 5, SingleText(vm.CondLibHeight));
    g.setTextMatrix(r, 6, QString::number(vm.CondLibTempture));
    g.setTextMatrix(r, 7, QString::number(vm.CondLibCarryFlux));
    g.setTextMatrix(r, 8, QString::number(vm.CondLibScreenFlux));
    g.setTextMatrix(r, 9, QString::number(vm.CondLibReadTime));
    g.setTextMatrix(r, 10, Format(double(vm.CondLibDelayTime), QStringLiteral("0.0")));
    g.setTextMatrix(r, 11, ModeText(vm.ReadModeText, vm.CondLibReadMode));
    g.setTextMatrix(r, 12, ModeText(vm.WorkModeText, vm.CondLibWorkMode));
    g.setRow(r);
    g.setCol(12);
}

// Unlike ShowConditionRow, Row here is the grid row itself. The text of columns 2 to 10 goes into
// the shared CondLib variables. Columns 11 and 12 are never read back.
void tjConditionForm::ReadConditionRow(int16_t Row)
{
    FlexGrid& g = *MSFlexGrid1;
    vm.CondLibElement = g.TextMatrix(Row, 1);
    for (int c = 2; c <= 10; ++c) {
        const double v = Val(g.TextMatrix(Row, c));
        try {
            // WholeColumn is tested first, so WholeVariable never returns null here. A value that
            // fails conversion is skipped alone, so "70000" in column 2 leaves only the main
            // current as it was.
            if (WholeColumn(c)) *WholeVariable(c) = CInt(v);
            else if (c == 5) vm.CondLibHeight = CSng(v);
            else if (c == 10) vm.CondLibDelayTime = CSng(v);
        } catch (const VbError&) {
            // A number the field cannot hold leaves the variable as it was.
        }
    }
    g.setRow(Row);
    g.setCol(12);
}

void tjConditionForm::Command1_Click(int Index)
{
    // A pending cell edit is committed first, so every button sees the latest text and the latest
    // unsaved flag.
    if (EditOpen) CommitCellEdit();
    switch (Index) {
    case 0:
        if (SelectedIndustry.isEmpty()) {
            Notice(QStringLiteral("请您首先确定要选择的分析行业！"));
            return;
        }
        // The question is asked only when some industry is already loaded and it has edits that
        // were not saved.
        if (!LoadedIndustry.isEmpty() && EditsUnsaved == -1
            && !Question(QStringLiteral("当前数据尚未保存,您确定要调入新的行业类别么？")))
            return;
        Label1[1]->setText(SelectedIndustry);
        Label1[1]->adjustSize();
        IndustryChosen(SelectedIndustry);
        break;
    case 1:
        if (SelectedIndustry.isEmpty()) {
            Notice(QStringLiteral("请您首先确定要选择的分析行业！"));
            return;
        }
        if (SelectedElementRow < 1) {
            Notice(QStringLiteral("请您首先确定要编辑的测量元素！"));
            return;
        }
        // The row goes into the shared variables and straight back into the same grid row, shown
        // in its normal format. For example, "2.50" in the delay column becomes "2.5". The form is
        // then marked unsaved.
        ReadConditionRow(SelectedElementRow);
        ShowConditionRow(int16_t(SelectedElementRow - 1));
        EditsUnsaved = -1;
        break;
    case 2:
        // Saving uses the industry shown in the label, that is the one loaded, not the one last
        // clicked in the list.
        if (Label1[1]->text().isEmpty()) {
            Notice(QStringLiteral("请您首先确定要选择的分析行业！"));
            return;
        }
        SaveIndustryConditions(Label1[1]->text());
        break;
    case 3:
        if (SelectedIndustry.isEmpty()) {
            Notice(QStringLiteral("请您首先确定要选择的分析行业！"));
            return;
        }
        if (SelectedElementRow < 1) {
            Notice(QStringLiteral("请您首先确定要调入的测量元素参数！"));
            return;
        }
        if (Question(QStringLiteral("您确定要调入第 ") + QString::number(SelectedElementRow)
                     + QStringLiteral(" 行的测量元素参数吗?")))
            ShowSelectedElement();
        break;
    default:
        break;
    }
}

// Stored rows with an id outside 1 to 11 are skipped. Grid rows that the industry does not supply
// keep their text. LoadedIndustry and the cleared unsaved flag change only after every row has
// been written.
void tjConditionForm::IndustryChosen(const QString& Industry)
{
    // The grid takes the industry's stored rows; a table without rows leaves
    // the grid as it is.
    try {
        FlexGrid& g = *MSFlexGrid1;
        for (const ConditionLibrary::ElementRow& r : ConditionLibrary::LoadRows(Industry)) {
            if (r.id < 1 || r.id > 11) continue;
            g.setTextMatrix(r.id, 0, QString::number(r.id));
            g.setTextMatrix(r.id, 1, r.element);
            g.setTextMatrix(r.id, 2, QString::number(r.mainCurrent));
            g.setTextMatrix(r.id, 3, QString::number(r.subCurrent));
            g.setTextMatrix(r.id, 4, QString::number(r.pmt));
            g.setTextMatrix(r.id, 5, SingleText(r.height));
            g.setTextMatrix(r.id, 6, QString::number(r.tempture));
            g.setTextMatrix(r.id, 7, QString::number(r.carryFlux));
            g.setTextMatrix(r.id, 8, QString::number(r.screenFlux));
            g.setTextMatrix(r.id, 9, QString::number(r.readTime));
            g.setTextMatrix(r.id, 10, Format(double(r.delayTime), QStringLiteral("0.0")));
            g.setTextMatrix(r.id, 11, r.readMode);
            g.setTextMatrix(r.id, 12, r.workMode);
        }
        LoadedIndustry = Industry;
        EditsUnsaved = 0;
    } catch (const std::exception&) {
        Notice(QStringLiteral("推荐条件库无法读取：\n") + QDir::toNativeSeparators(ConditionLibrary::Path()));
    }
}

void tjConditionForm::SaveIndustryConditions(const QString& Industry)
{
    FlexGrid& g = *MSFlexGrid1;
    // The element field holds three characters: a longer symbol stores nothing.
    for (int r = 1; r <= 11; ++r) {
        const QString element = g.TextMatrix(r, 1);
        if (element.size() > 3) {
            Notice(QStringLiteral("第 %1 行的元素“%2”超过3个字符，请重新输入！").arg(r).arg(element));
            return;
        }
    }
    std::vector<ConditionLibrary::ElementRow> rows;
    for (int16_t r = 1; r <= 11; ++r) {
        // Every row passes through the shared CondLib variables, so after the loop they hold row
        // 11. The two mode texts come from the shared mode indexes, not from grid columns 11 and
        // 12.
        ReadConditionRow(r);
        ConditionLibrary::ElementRow row;
        row.id = r;
        row.element = vm.CondLibElement;
        row.mainCurrent = vm.CondLibMainCurrent;
        row.subCurrent = vm.CondLibSubCurrent;
        row.pmt = vm.CondLibPmt;
        row.height = vm.CondLibHeight;
        row.tempture = vm.CondLibTempture;
        row.carryFlux = vm.CondLibCarryFlux;
        row.screenFlux = vm.CondLibScreenFlux;
        row.readTime = vm.CondLibReadTime;
        row.delayTime = vm.CondLibDelayTime;
        row.readMode = ModeText(vm.ReadModeText, vm.CondLibReadMode);
        row.workMode = ModeText(vm.WorkModeText, vm.CondLibWorkMode);
        rows.push_back(row);
    }
    try {
        ConditionLibrary::SaveRows(Industry, rows);
        // The unsaved mark is cleared only when the library accepted the rows.
        EditsUnsaved = 0;
    } catch (const std::exception&) {
        Notice(QStringLiteral("推荐条件没有保存到条件库：\n") + QDir::toNativeSeparators(ConditionLibrary::Path()));
    }
}

void tjConditionForm::ShowSelectedElement()
{
    FlexGrid& g = *MSFlexGrid1;
    g.setRow(SelectedElementRow);
    g.setCol(1);
    Label1[2]->setText(QString::number(SelectedElementRow) + QStringLiteral(" - ")
                       + g.TextMatrix(SelectedElementRow, 1));
    Label1[2]->adjustSize();
}

void tjConditionForm::OKButton_Click()
{
    if (EditOpen) CommitCellEdit();
    // The question appears only after an edit (-1). After a save, or when nothing was edited, the
    // dialog closes at once.
    if (EditsUnsaved == -1 && !Question(QStringLiteral("所编辑数据尚未保存，您确定要推出程序么？"))) return;
    done(QDialog::Accepted);
}

// Esc goes through the same path as "返回", so it also commits a pending edit and asks about unsaved
// data.
void tjConditionForm::reject() { OKButton_Click(); }

void tjConditionForm::closeEvent(QCloseEvent* e)
{
    // The close box ends the dialog with Rejected and skips the unsaved-data question.
    setResult(QDialog::Rejected);
    e->accept();
}

// The main window's way to the dialog (nothing in the program calls it).
void frmMain::ShowCommandConditionForm()
{
    // A new form is built for each opening, so all of its state starts fresh each time.
    tjConditionForm form;
    ShowModalForm(form, QStringLiteral("tjConditionForm"));
}
