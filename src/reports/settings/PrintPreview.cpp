// The print preview window: report and channel choice, paging, printing.
#include "reports/settings/PrintPreview.h"

#include "platform/Canvas.h"
#include "platform/VbControls.h"
#include "reports/print/PrintReports.h"
#include "reports/print/SampleReports.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// The picture box: 10335 x 8655 twips on screen.
constexpr int kPictureWidthTw = 10335;
constexpr int kPictureHeightTw = 8655;
// Room for the longest page while it is drawn (the box is shortened after).
constexpr int kDrawingHeightTw = 45000;
// Space kept under the last line of a long page.
constexpr int kBottomMarginTw = 240;
// Width of the vertical scroll bar beside the box.
constexpr int kScrollBarTw = 270;

const char* const kOptionCaptions[8] = {"仪器条件报告",   "标准曲线报告",     "样品分析报告",
                                        "样品原始数据报告", "检出限测量报告",   "精密度测量报告",
                                        "仪器测试报告",   "样品信息和条件报告"};

// The paged reports keep the page number when chosen.
bool IsPaged(int option) { return option == 2 || option == 3 || option == 6; }

}  // namespace

PrintPreview::PrintPreview()
{
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("宋体"), 9));
    // The window's 13890 x 9255 twips less its border and title bar.
    setFixedSize(13800 / 15, 8850 / 15);

    Frame1 = new QGroupBox(this);
    MoveTw(Frame1, 60, 45, 10800, 8760);
    PictureScroll = new QScrollArea(Frame1);
    PictureScroll->setFrameShape(QFrame::NoFrame);
    PictureScroll->setWidgetResizable(false);
    PictureScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PictureScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MoveTw(PictureScroll, 105, 90, kPictureWidthTw + kScrollBarTw, kPictureHeightTw);
    Picture1 = new PictureBox;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->BorderStyle = false;
    // The system's highlight-text colour.
    Picture1->BackColor = 0xFFFFFF;
    // The default dialog font at 9 points, in the face that keeps its
    // metrics: Latin letters, digits and signs half as wide as a Chinese
    // character, so that a rule of hyphens spans the columns it stands for
    // and the widest layout (column 105 of the raw data) fits in the box.
    Picture1->FontName = QStringLiteral("Noto Sans Mono CJK SC");
    Picture1->FontSize = 9;
    Picture1->resize(kPictureWidthTw / 15, kPictureHeightTw / 15);
    PictureScroll->setWidget(Picture1);

    Frame2 = new QGroupBox(QStringLiteral("报告选择"), this);
    MoveTw(Frame2, 10950, 45, 2790, 5460);
    // From the top down: the options, each channel list under its report.
    const int order[10] = {0, 1, -1, 7, 2, 3, -2, 4, 5, 6};
    int top = 330;
    for (int slot : order) {
        if (slot == -1 || slot == -2) {
            const int list = slot == -1 ? 0 : 1;
            Combo1[list] = new VbComboBox(Frame2);
            Combo1[list]->setObjectName(QStringLiteral("Combo1_%1").arg(list));
            MoveTw(Combo1[list], 480, top, 1560, 330);
            connect(Combo1[list], &VbComboBox::Click, this,
                    [this, list] { Combo1_Click(int16_t(list)); });
            top += 540;
            continue;
        }
        Option1[slot] = new VbOptionButton(QString::fromUtf8(kOptionCaptions[slot]), Frame2);
        Option1[slot]->setObjectName(QStringLiteral("Option1_%1").arg(slot));
        MoveTw(Option1[slot], 180, top, 2500, 330);
        connect(Option1[slot], &VbOptionButton::Click, this,
                [this, slot] { Option1_Click(int16_t(slot)); });
        if (slot == 7) {
            Option1[slot]->hide();
            continue;
        }
        top += 540;
    }

    Command1 = new QPushButton(QStringLiteral("上一页"), this);
    MoveTw(Command1, 10950, 5640, 1335, 450);
    Command4 = new QPushButton(QStringLiteral("下一页"), this);
    MoveTw(Command4, 12405, 5640, 1335, 450);
    const QFont buttonFont(QStringLiteral("宋体"), 10.5);
    Command2 = new QPushButton(QStringLiteral("打印报告"), this);
    Command2->setFont(buttonFont);
    MoveTw(Command2, 11190, 6660, 2310, 600);
    Command3 = new QPushButton(QStringLiteral("退  出"), this);
    Command3->setFont(buttonFont);
    MoveTw(Command3, 11190, 7620, 2310, 600);
    for (QPushButton* b : {Command1, Command4, Command2, Command3})
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void PrintPreview::Form_Load()
{
    const int channels = std::clamp<int>(vm.ChannelCount, 0, 4);
    for (int list = 0; list < 2; ++list)
        for (int c = 0; c < channels; ++c)
            Combo1[list]->AddItem(ChannelLetter(c) + QStringLiteral("道"));
    // Selecting the conditions report draws it; the channel choices below
    // then draw nothing.
    Option1[0]->setValue(true);
    PreviewPage = 1;
    bool any = false;
    for (int c = 0; c < channels; ++c) {
        if (vm.ChannelOn[c] != vbTrue)
            continue;
        any = true;
        Combo1[0]->setListIndex(c);
        Combo1[1]->setListIndex(c);
    }
    if (!any && channels > 0) {
        Combo1[0]->setListIndex(0);
        Combo1[1]->setListIndex(0);
    }
    Command1->setEnabled(false);
    Command4->setEnabled(false);
}

int PrintPreview::SelectedReport() const
{
    for (int i = 0; i < 8; ++i)
        if (Option1[i]->Value())
            return i;
    return -1;
}

void PrintPreview::ClearPicture()
{
    Picture1->resize(Picture1->width(), kDrawingHeightTw / 15);
    Picture1->Cls();
}

void PrintPreview::FitPicture()
{
    double bottom = kPictureHeightTw;
    for (const CanvasOp& op : Picture1->Ops()) {
        const double y = std::max(op.y1, op.y2) + kBottomMarginTw;
        if (std::isfinite(y) && y > bottom)
            bottom = y;
    }
    bottom = std::min<double>(bottom, kDrawingHeightTw);
    Picture1->resize(Picture1->width(), int(std::ceil(bottom / 15)));
    PictureScroll->verticalScrollBar()->setValue(0);
}

void PrintPreview::Option1_Click(int16_t Index)
{
    ClearPicture();
    const bool paged = IsPaged(Index);
    Command1->setEnabled(paged);
    Command4->setEnabled(paged);
    if (!paged)
        PreviewPage = 1;
    switch (Index) {
    case 0: PreviewConditionReport(); break;
    case 1: DrawChannelReport(0); break;
    case 2: PreviewSampleReport(); break;
    case 3: DrawChannelReport(1); break;
    case 4: PreviewDLReport(); break;
    case 5: PreviewRSDReport(); break;
    case 6: PreviewTestReport(); break;
    default: break;
    }
    FitPicture();
}

void PrintPreview::DrawChannelReport(int list)
{
    const int c = Combo1[list]->ListIndex();
    if (c < 0 || c > 3 || vm.ChannelOn[c] != vbTrue)
        return;
    if (list == 0)
        PreviewCurveReport(int16_t(c));
    else
        PreviewRawDataReport(int16_t(c));
}

void PrintPreview::Combo1_Click(int16_t Index)
{
    if (!Option1[1]->Value() && !Option1[3]->Value())
        return;
    ClearPicture();
    DrawChannelReport(Index);
    FitPicture();
}

void PrintPreview::Command1_Click()
{
    if (PreviewPage > 1)
        --PreviewPage;
    Option1_Click(int16_t(SelectedReport()));
}

void PrintPreview::Command4_Click()
{
    if (PreviewPage < kLastPage)
        ++PreviewPage;
    Option1_Click(int16_t(SelectedReport()));
}

void PrintPreview::Command2_Click()
{
    switch (SelectedReport()) {
    case 0: PrintConditionReport(); break;
    case 1: PrintCurveReport(uint8_t(std::max(0, Combo1[0]->ListIndex()))); break;
    // Always the multi-element form, whatever the report settings choose.
    case 2: PrintSampleReportMulti(); break;
    case 3: PrintRawDataReport(int16_t(std::max(0, Combo1[1]->ListIndex()))); break;
    case 4: PrintDLReport(); break;
    case 5: PrintRSDReport(); break;
    case 6: PrintTestReport(); break;
    default: break;
    }
}

void PrintPreview::Command3_Click()
{
    QDialog::done(QDialog::Rejected);
    Unload();
}

void PrintPreview::reject() { Command3_Click(); }

void PrintPreview::closeEvent(QCloseEvent* e)
{
    e->accept();
    Command3_Click();
}

// "打印预览": the preview, modally; every opening starts anew.
void frmMain::menuPrintPreview_Click() { PrintPreview::ShowModal(); }
