/*
 * Builds the two-tab report dialog in the constructor and wires every box, option and button to
 * its handler. Form_Load reads the sample file's report settings, if there is a sample file, and
 * copies vm's report settings into the boxes. Header texts reach vm.ReportInfo on every edit.
 * Columns, switches and decimal places reach vm only through CopyDialogToSettings, which saving
 * and printing call before anything else. Every close path ends in CancelButton_Click.
 */
#include "reports/settings/ReportInformation.h"

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "reports/print/SampleReports.h"
#include "reports/settings/PrintRange.h"
#include "reports/settings/WorkingConditionsReport.h"
#include "state/VyrModule.h"
#include "storage/ReportSettingsTable.h"
#include "ui/main/frmMain.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <exception>

namespace {

const char* const kTextLabels[12] = {"实验室温度(℃)：", "实验室湿度(%)：", "报告编号：", "样品种类：",
                                     "样品来源：",       "样品处理方法：",   "报告说明：", "测试单位：",
                                     "测试实验室：",     "送检单位：",       "分析者：",   "校核者："};
const char* const kColumnCaptions[14] = {"1  样品标识",     "2  荧光强度",   "3  浓度",
                                         "4  单位",         "5  重复次数",   "6  重复测量数据",
                                         "7  RSD%",         "8  空白",       "9  取样量",
                                         "10 再稀释倍数",   "11 溶样体积",   "12 计算溶样系数",
                                         "13 样品位置",     "14 测量日期"};

QLabel* Label(QWidget* parent, const char* text, int left, int top, int width)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    MoveTw(l, left, top + 40, width, 300);
    return l;
}

// The leading number of a decimal-places box (0 for an empty box).
double PlacesValue(const QString& text) { return Val(text); }

}  // namespace

ReportInformation::ReportInformation()
{
    setObjectName(QStringLiteral("ReportInformation"));
    setWindowTitle(QStringLiteral("报告"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("宋体"), 10.5));
    // The twip sizes at 15 twips to a pixel: 10590 / 15 = 706 by 7140 / 15 = 476 pixels.
    setFixedSize(10590 / 15, 7140 / 15);

    SSTab1 = new SSTab(this);
    SSTab1->setTabs({QStringLiteral("  报告信息  "), QStringLiteral("  设置  ")});
    MoveTw(SSTab1, 120, 120, 10230, 6120);
    BuildReportTab();
    BuildSettingsTab();

    const char* captions[4] = {"打印报告信息", "打印分析报告", "储存设置", "关闭"};
    // The buttons stand 2200 twips apart from x = 1200, at 1200, 3400, 5600 and 7800, each 1800
    // wide. autoDefault is off so that Enter does not click whichever button has focus.
    QPushButton** buttons[4] = {&PrintSamCondition, &PrintSample, &SaveButton, &CancelButton};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        (*buttons[i])->setAutoDefault(false);
        MoveTw(*buttons[i], 1200 + 2200 * i, 6420, 1800, 480);
    }
    connect(PrintSamCondition, &QPushButton::clicked, this, [this] { PrintSamCondition_Click(); });
    connect(PrintSample, &QPushButton::clicked, this, [this] { PrintSample_Click(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void ReportInformation::BuildReportTab()
{
    QWidget* page = SSTab1->Page(0);
    Frame2 = new QGroupBox(page);
    MoveTw(Frame2, 120, 480, 9990, 2520);
    Frame1_1 = new QGroupBox(page);
    MoveTw(Frame1_1, 120, 3060, 9990, 1680);
    Frame3 = new QGroupBox(page);
    MoveTw(Frame3, 120, 4800, 9990, 1200);

    // Places of the twelve boxes: frame, label left, box left, box width, top.
    struct Place {
        QGroupBox* frame;
        int label, box, width, top;
    };
    // Entries follow kTextLabels, and the first three share Frame2's top row. A label's width runs
    // from its own left to its box's left, e.g. 1650 - 150 = 1500 twips.
    const Place places[12] = {
        {Frame2, 150, 1650, 900, 240},    {Frame2, 2700, 4200, 900, 240},
        {Frame2, 5250, 6300, 3500, 240},  {Frame2, 150, 1650, 8100, 690},
        {Frame2, 150, 1650, 8100, 1140},  {Frame2, 150, 1650, 8100, 1590},
        {Frame2, 150, 1650, 8100, 2040},  {Frame1_1, 150, 1650, 8100, 240},
        {Frame1_1, 150, 1650, 8100, 690}, {Frame1_1, 150, 1650, 8100, 1140},
        {Frame3, 150, 1650, 8100, 240},   {Frame3, 150, 1650, 8100, 690},
    };
    for (int i = 0; i < 12; ++i) {
        const Place& p = places[i];
        Label(p.frame, kTextLabels[i], p.label, p.top, p.box - p.label);
        Text1[i] = new VbTextBox(p.frame);
        // Temperature and humidity, entries 0 and 1, take 10 characters and the rest 70.
        Text1[i]->setMaxLength(i < 2 ? 10 : 70);
        MoveTw(Text1[i], p.box, p.top, p.width, 360);
        // Each edit is written into vm.ReportInfo at once, not only when the dialog saves or
        // prints.
        connect(Text1[i], &VbTextBox::Change, this, [this, i] { Text1_Change(int16_t(i)); });
    }
}

void ReportInformation::BuildSettingsTab()
{
    QWidget* page = SSTab1->Page(1);
    Frame5 = new QGroupBox(QStringLiteral("报告数据栏设置"), page);
    MoveTw(Frame5, 120, 480, 5400, 3960);
    for (int i = 0; i < 14; ++i) {
        Check1[i] = new VbCheckBox(QString::fromUtf8(kColumnCaptions[i]), Frame5);
        // The boxes form two columns of seven. Box i goes left for i < 7 and right otherwise, on
        // row i % 7; box 9 sits at x 2760, y 360 + 440 * 2 = 1240.
        MoveTw(Check1[i], i < 7 ? 240 : 2760, 360 + 440 * (i % 7), 2400, 360);
    }
    // The user cannot change these four; they show only what Form_Load sets from vm.ReportColumns.
    for (int i : {0, 1, 2, 5})
        Check1[i]->setEnabled(false);
    Check2 = new VbCheckBox(QStringLiteral("超出测量控制范围，报告中标记"), Frame5);
    MoveTw(Check2, 240, 3480, 5000, 360);

    Frame6 = new QGroupBox(QStringLiteral("小数位数设置(不能超过8位)"), page);
    MoveTw(Frame6, 5700, 480, 4410, 2520);
    const struct {
        int index;
        const char* label;
    } boxes[5] = {{0, "荧光强度："}, {1, "样品浓度："}, {2, "溶样系数："}, {4, "称样量："}, {3, "精密度："}};
    for (int row = 0; row < 5; ++row) {
        const int i = boxes[row].index;
        Label(Frame6, boxes[row].label, 600, 360 + 420 * row, 1400);
        Text2[i] = new VbTextBox(Frame6);
        MoveTw(Text2[i], 2100, 360 + 420 * row, 900, 340);
        connect(Text2[i], &VbTextBox::Change, this, [this, i] { Text2_Change(int16_t(i)); });
        connect(Text2[i], &VbTextBox::KeyPress, this,
                [this, i](int16_t& key) { Text2_KeyPress(int16_t(i), key); });
    }

    Frame4_0 = new QGroupBox(QStringLiteral("报告风格"), page);
    MoveTw(Frame4_0, 5700, 3060, 4410, 1380);
    Option1[1] = new VbOptionButton(QStringLiteral("多元素格式"), Frame4_0);
    MoveTw(Option1[1], 600, 380, 2400, 360);
    Option1[0] = new VbOptionButton(QStringLiteral("单元素格式"), Frame4_0);
    MoveTw(Option1[0], 600, 860, 2400, 360);

    Frame8 = new QGroupBox(QStringLiteral("打印范围"), page);
    MoveTw(Frame8, 120, 4560, 9990, 1440);
    Option2[0] = new VbOptionButton(QStringLiteral("全部打印"), Frame8);
    MoveTw(Option2[0], 240, 360, 2000, 360);
    Option2[1] = new VbOptionButton(QStringLiteral("打印样品范围"), Frame8);
    MoveTw(Option2[1], 240, 880, 2000, 360);
    Text3 = new VbTextBox(Frame8);
    Text3->setMaxLength(50);
    MoveTw(Text3, 2280, 860, 3000, 360);
    RangeHint = new QLabel(
        QStringLiteral("请键入样品序号或用逗号分隔的样品序号范围(例如：5-10 或者 2,5,7)"), Frame8);
    RangeHint->setFont(QFont(QStringLiteral("宋体"), 9));
    RangeHint->setWordWrap(true);
    MoveTw(RangeHint, 5400, 720, 4440, 600);
    connect(Text3, &VbTextBox::KeyPress, this, [this](int16_t& key) { Text3_KeyPress(key); });

    for (int i = 0; i < 2; ++i) {
        connect(Option1[i], &VbOptionButton::Click, this, [this, i] { Option1_Click(int16_t(i)); });
        connect(Option2[i], &VbOptionButton::Click, this, [this, i] { Option2_Click(int16_t(i)); });
    }
}

void ReportInformation::Form_Load()
{
    // Without a current sample file, the boxes show the settings vm already holds.
    if (!vm.SampleFilePath.isEmpty()) {
        try {
            LoadReportSettings(vm.SampleFilePath);
        } catch (const std::exception&) {
            MsgBox(QStringLiteral("样品文件中的报告设置不能读出，使用现有的设置！"), vbExclamation);
        }
    }
    for (int i = 0; i <= 11; ++i) {
        // Reverses the "0" the file keeps for an empty text, so a text that is just 0 also comes
        // back empty.
        if (vm.ReportInfo[i] == QLatin1String("0"))
            vm.ReportInfo[i].clear();
        Text1[i]->setText(vm.ReportInfo[i]);
        Text1_Change(int16_t(i));   // also when the box already shows the text
    }
    // The first four columns are switched on at every load, whatever was stored.
    for (int i = 0; i <= 3; ++i)
        vm.ReportColumns[i] = 1;
    for (int i = 0; i <= 13; ++i)
        Check1[i]->setValue(vm.ReportColumns[i] == 1 ? 1 : 0);
    Check2->setValue(vm.ReportColumns[14] == 1 ? 1 : 0);
    for (int i = 0; i <= 4; ++i) {
        // The last accepted text is set before the box, so the two match even if setText raises no
        // Change.
        placesText_[i] = QString::number(vm.ReportDecimals[i]);
        Text2[i]->setText(placesText_[i]);
    }
    const int style = vm.ReportMultiElement ? 1 : 0;
    Option1[style]->setValue(true);
    // Called directly so that Frame5 and Text3 get their enabled state, whatever setValue raises.
    Option1_Click(int16_t(style));
    Option2[0]->setValue(true);
    Text3->clear();
    Option2_Click(0);
    SSTab1->setTab(0);
}

void ReportInformation::Text1_Change(int16_t Index) { vm.ReportInfo[Index] = Text1[Index]->Text(); }

void ReportInformation::Text2_Change(int16_t Index)
{
    // Val reads the leading number, and an empty box gives 0. For "300", 300 > 255, so the box
    // goes back to its last accepted text.
    const double v = PlacesValue(Text2[Index]->Text());
    if (v > 255) {
        // No byte holds it: the box goes back to its last value.
        Beep();
        Text2[Index]->setText(placesText_[Index]);
        return;
    }
    placesText_[Index] = Text2[Index]->Text();
    vm.ReportDecimals[Index] = CByte(v);
}

void ReportInformation::Text2_KeyPress(int16_t, int16_t& KeyAscii)
{
    // Only digits 0 to 8 and backspace (8) pass; any other key is set to 0 and beeps.
    if ((KeyAscii >= '0' && KeyAscii <= '8') || KeyAscii == 8)
        return;
    KeyAscii = 0;
    Beep();
}

void ReportInformation::Text3_KeyPress(int16_t& KeyAscii)
{
    // Typing is limited to ASCII digits, "-", "," and backspace, though ParsePrintRange also
    // accepts the full-width comma and hyphen.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == '-' || KeyAscii == ',')
        return;
    KeyAscii = 0;
    Beep();
}

void ReportInformation::Option1_Click(int16_t)
{
    // Column choices belong to the single-element style, so Frame5 is enabled only while
    // Option1[0] is on.
    vm.ReportMultiElement = Option1[0]->Value() ? 0 : 1;
    Frame5->setEnabled(vm.ReportMultiElement == 0);
}

void ReportInformation::Option2_Click(int16_t) { Text3->setEnabled(Option2[1]->Value()); }

void ReportInformation::CopyDialogToSettings()
{
    for (int i = 0; i <= 11; ++i)
        vm.ReportInfo[i] = Text1[i]->Text();
    for (int i = 0; i <= 13; ++i)
        vm.ReportColumns[i] = uint8_t(Check1[i]->Value());
    vm.ReportColumns[14] = uint8_t(Check2->Value());
    // Decimals come from the last accepted texts, never from a text above 255.
    for (int i = 0; i <= 4; ++i)
        vm.ReportDecimals[i] = CByte(PlacesValue(placesText_[i]));
}

void ReportInformation::SaveButton_Click()
{
    // A refused write leaves vm's columns and decimals as they were, since the copy below is not
    // reached.
    if (frmMain::Get().RefuseProtectedFileWrite()) return;
    // The texts held stay as typed; the file gets "0" for an empty one.
    CopyDialogToSettings();
    try {
        SaveReportSettings(vm.SampleFilePath);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("报告设置储存失败，样品文件中的设置未改变！"), vbExclamation);
    }
}

void ReportInformation::PrintSample_Click()
{
    FlexGrid& grid = *frmMain::Get().MSFlexGrid1[0];
    bool any = false;
    // Looks for any non-empty cell in column 1 of the main grid below its header row, stopping at
    // the first one found.
    for (int r = 1; r < grid.Rows() && !any; ++r)
        any = !grid.TextMatrix(r, 1).isEmpty();
    if (!any) {
        MsgBox(QStringLiteral("没有数据不能打印!"));
        return;
    }
    if (Option2[1]->Value()) {
        // Entries 0 to 50 of all three lists are zeroed before parsing, because ParsePrintRange
        // writes from entry 0 without clearing. A refused text therefore leaves all three lists
        // zero.
        for (int k = 0; k <= 50; ++k)
            vm.PrintSingles[k] = vm.PrintRangeStart[k] = vm.PrintRangeEnd[k] = 0;
        if (!ParsePrintRange(Text3->Text())) {
            MsgBox(QStringLiteral("打印样品范围太长或样品序号太大，请重新输入！"), vbExclamation);
            return;
        }
    }
    // The copy comes after the range check, so a refused range leaves columns and decimals in vm
    // unchanged.
    CopyDialogToSettings();
    // The single-element style shows the main window's print popup before the report prints;
    // multi-element goes straight to printing.
    if (Option1[0]->Value()) {
        vm.ReportMultiElement = 0;
        frmMain::Get().ShowPrintSamplePopup();
    } else {
        vm.ReportMultiElement = 1;
    }
    PrintSampleReport();
}

void ReportInformation::PrintSamCondition_Click() { PrintWorkingConditionsReport(); }

void ReportInformation::CancelButton_Click()
{
    QDialog::done(QDialog::Rejected);
    Unload();
}

void ReportInformation::reject() { CancelButton_Click(); }

void ReportInformation::closeEvent(QCloseEvent* e)
{
    e->accept();
    CancelButton_Click();
}

// "报告信息设置": the dialog, modally; a dialog created hidden by a report is
// shown as it stands.
void frmMain::ReInfo_Click() { ReportInformation::ShowModal(); }
