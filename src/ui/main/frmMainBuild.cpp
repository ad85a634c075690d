// The client area of the main window: charts, the three tab controls and every
// control placed on their tabs, at their start texts and switches.
// Positions and sizes are in twips, relative to the control's container.
#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "ui/main/frmMain.h"

namespace {

// One colour per channel A to D, indexed like kLetter. The values reach BgrColor through
// SetTextColor or setBackColor, so they are read as bgr integers.
const int32_t kChannelColor[4] = {0x000000C0, 0x00C00000, 0x00004000, 0x00C000C0};
// Channel letters used in the legends, the row headers and the "%1道" captions. Index i matches
// kChannelColor[i], and indices 2 and 3 are the C and D entries that LayoutForInstrument hides or
// shows.
const char* const kLetter[4] = {"A", "B", "C", "D"};

// Builds the form's 宋体 font at a fractional point size, so sizes such as 10.5 pt are kept exactly;
// bold is off unless asked for.
QFont Song(double pt, bool bold = false)
{
    QFont f("宋体");
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// Creates a label owned by parent and placed in twips. The object name is set only when name is
// given, so most labels stay unnamed.
QLabel* Lbl(QWidget* parent, const QString& text, int l, int t, int w, int h, const char* name = nullptr)
{
    auto* x = new QLabel(text, parent);
    MoveTw(x, l, t, w, h);
    if (name) x->setObjectName(QString::fromLatin1(name));
    return x;
}

// Sets both the WindowText and the Text roles, so the same colour shows on a label and on a
// text-input widget.
void SetTextColor(QWidget* w, int32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, BgrColor(bgr));
    p.setColor(QPalette::Text, BgrColor(bgr));
    w->setPalette(p);
}

// Without setAutoFillBackground the palette's Window role is not painted, and a plain QWidget or
// QFrame would stay transparent.
void SetBackColor(QWidget* w, int32_t bgr)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, BgrColor(bgr));
    w->setPalette(p);
}

QGroupBox* Frame(QWidget* parent, const QString& caption, int l, int t, int w, int h)
{
    auto* g = new QGroupBox(caption, parent);
    MoveTw(g, l, t, w, h);
    return g;
}

// A horizontal rule from x1 to x2 at y, always 15 twips tall. A solid rule is the frame's filled
// background. A dotted rule is a 1px dotted top border from the style sheet, with the frame shape
// turned off so nothing else is drawn.
QFrame* HLine(QWidget* parent, int x1, int y, int x2, int32_t bgr, bool dotted = false)
{
    auto* f = new QFrame(parent);
    MoveTw(f, x1, y, x2 - x1, 15);
    if (dotted) {
        f->setFrameShape(QFrame::NoFrame);
        f->setStyleSheet(QString("border-top: 1px dotted %1;").arg(BgrColor(bgr).name()));
    } else {
        SetBackColor(f, bgr);
    }
    return f;
}

// Vertical form of HLine: 15 twips wide from y1 to y2, with the dotted form drawing its left
// border instead.
QFrame* VLine(QWidget* parent, int x, int y1, int y2, int32_t bgr, bool dotted = false)
{
    auto* f = new QFrame(parent);
    MoveTw(f, x, y1, 15, y2 - y1);
    if (dotted) {
        f->setFrameShape(QFrame::NoFrame);
        f->setStyleSheet(QString("border-left: 1px dotted %1;").arg(BgrColor(bgr).name()));
    } else {
        SetBackColor(f, bgr);
    }
    return f;
}

// The caption stays on the button and tip becomes the hover tool tip; callers pass an empty
// QString when no tip is wanted.
QPushButton* PicButton(QWidget* parent, const QString& caption, const QString& tip, int l, int t, int w, int h)
{
    auto* b = new QPushButton(caption, parent);
    MoveTw(b, l, t, w, h);
    b->setToolTip(tip);
    return b;
}

// Sets the text before placing the box. borderless drops the frame, as for the hidden boxes Text2,
// Text7 and Text9 laid over the grid pages.
VbTextBox* TextBox(QWidget* parent, const QString& text, int l, int t, int w, int h, bool borderless = false)
{
    auto* x = new VbTextBox(parent);
    x->setText(text);
    MoveTw(x, l, t, w, h);
    if (borderless) x->setFrame(false);
    return x;
}

} // namespace

// Builds two charts side by side inside Picture1: the signal chart Picture3[0] at x 60 and the
// calibration chart Picture5 at x 8340, both 3135 twips tall. Each has a PictureBox drawing area,
// axis labels, channel-coloured labels and dotted quarter lines. Line6 and Line7 collect the grid
// lines of both charts in build order.
void frmMain::BuildCharts()
{
    // Colour of the dotted grid lines in both charts.
    const int32_t grey = 0x00808080;
    // Signal chart.
    Picture3[0] = new QFrame(Picture1);
    Picture3[0]->setObjectName("Picture3_0");
    Picture3[0]->setFrameShape(QFrame::Panel);
    Picture3[0]->setFrameShadow(QFrame::Sunken);
    MoveTw(Picture3[0], 60, 0, 8220, 3135);
    Label38[0] = Lbl(Picture3[0], "模 拟 监 视", 3000, 45, 2200, 255);
    Label38[0]->setAlignment(Qt::AlignCenter);
    Label38[0]->setFont(Song(10.5, true));
    // PictureBox takes BorderStyle and BackColor as plain fields, not through setters.
    Picture2[0] = new PictureBox(Picture3[0]);
    Picture2[0]->setObjectName("Picture2_0");
    Picture2[0]->BorderStyle = true;
    Picture2[0]->BackColor = 0x00FFFFE6;
    // The drawing area keeps its 7215 twips; it stands far enough left for
    // the legend squares and letters to fit at the frame's right edge.
    MoveTw(Picture2[0], 555, 330, 7215, 2415);
    // Axis labels: the scale top above the drawing area, the title at its left.
    Label25[0] = Lbl(Picture3[0], "8000.000", 60, 75, 1500, 225);
    // A narrow 420-twip box with word wrap, so the four characters stack into two lines beside the
    // axis.
    Label35[0] = Lbl(Picture3[0], "荧光强度", 90, 1250, 420, 500);
    Label35[0]->setWordWrap(true);
    // Axis ends: "0" sits at the drawing area's left edge (555), and the right-aligned "10" ends
    // at 7770, which is 555 + 7215, the area's right edge.
    Label15[0] = Lbl(Picture3[0], "0", 495, 2760, 400, 225);
    Label9[0] = Lbl(Picture3[0], "10", 7170, 2760, 600, 225);
    Label9[0]->setAlignment(Qt::AlignRight);
    Label37[0] = Lbl(Picture3[0], "时 间(s)", 3560, 2800, 1200, 225);
    Label37[0]->setAlignment(Qt::AlignCenter);
    // The scale numbers in the form's 宋体 9 pt: whole in their 225-twip labels.
    for (QLabel* l : {Label25[0], Label15[0], Label9[0]}) l->setFont(Song(9));
    // Legend with one square and one letter per channel, 420 twips apart. For i = 0..3 the squares
    // sit at y 500, 920, 1340 and 1760, just right of the drawing area that ends at 7770. Each
    // letter starts at 8010 and ends at 8190, inside the 8220-wide frame.
    for (int i = 0; i < 4; ++i) {
        // Each square is a ClickFrame, and setBackColor fills it with its channel colour.
        Picture4[i] = new ClickFrame(Picture3[0]);
        Picture4[i]->setObjectName(QString("Picture4_%1").arg(i));
        Picture4[i]->setBackColor(kChannelColor[i]);
        Picture4[i]->setFrameShape(QFrame::Box);
        MoveTw(Picture4[i], 7830, 500 + i * 420, 165, 165);
        Label27[4 + i] = Lbl(Picture3[0], kLetter[i], 8010, 465 + i * 420, 180, 240);
        Label27[4 + i]->setFont(Song(9, true));
        SetTextColor(Label27[4 + i], kChannelColor[i]);
    }
    // Dotted grid and tick marks of the signal chart.
    for (int k = 1; k <= 3; ++k) {
        Line6.push_back(HLine(Picture2[0], 0, k * 2415 / 4, 7215, grey, true));
        Line7.push_back(VLine(Picture2[0], k * 7215 / 4, 0, 2415, grey, true));
    }
    // Five solid ticks per axis, drawn on Picture3[0] outside the drawing area. For k = 0..4 the x
    // ticks fall at 555, 2358, 4162, 5966 and 7770, and the y ticks at 330, 933, 1537, 2141 and
    // 2745, so the end ticks line up with the area's edges.
    for (int k = 0; k <= 4; ++k) {
        Line5.push_back(VLine(Picture3[0], 555 + k * 7215 / 4, 2745, 2820, 0));
        Line8.push_back(HLine(Picture3[0], 480, 330 + k * 2415 / 4, 555, 0));
    }

    // Calibration chart.
    Picture5 = new QFrame(Picture1);
    Picture5->setObjectName("Picture5");
    Picture5->setFrameShape(QFrame::Panel);
    Picture5->setFrameShadow(QFrame::Sunken);
    MoveTw(Picture5, 8340, 0, 6750, 3135);
    Label39 = Lbl(Picture5, "标 准 曲 线", 2300, 45, 2200, 255);
    Label39->setAlignment(Qt::AlignCenter);
    Label39->setFont(Song(10.5, true));
    Picture2[1] = new PictureBox(Picture5);
    Picture2[1]->setObjectName("Picture2_1");
    Picture2[1]->BorderStyle = true;
    Picture2[1]->BackColor = 0x00FFFFE6;
    MoveTw(Picture2[1], 690, 330, 6015, 2415);
    // Label25, Label15 and Label9 use entry 0 for the signal chart and entry 2 for this chart.
    // Entry 1 is filled with hidden labels at the end, and Label9[3] holds the unit text.
    Label25[2] = Lbl(Picture5, "8000.000", 60, 75, 1500, 225);
    Label35[1] = Lbl(Picture5, "荧光强度", 150, 1250, 420, 500);
    Label35[1]->setWordWrap(true);
    Label15[2] = Lbl(Picture5, "0", 630, 2760, 400, 225);
    Label9[2] = Lbl(Picture5, "10", 6000, 2760, 700, 225);
    Label9[2]->setAlignment(Qt::AlignRight);
    Label4 = Lbl(Picture5, "标准溶液", 2700, 2800, 900, 225);
    Label9[3] = Lbl(Picture5, "(ug/L)", 3600, 2800, 900, 225);
    // Per-channel rows inside Picture2[1], 255 twips apart from y 60. Label27[i] holds the fixed
    // "A:r=" style text and Label28[i] the empty value beside it, both in the channel colour.
    // Label27[0..3] are these rows, while Label27[4..7] are the signal chart's legend letters.
    for (int i = 0; i < 4; ++i) {
        Label27[i] = Lbl(Picture2[1], QString("%1:r=").arg(kLetter[i]), 90, 60 + i * 255, 540, 240);
        Label27[i]->setFont(Song(9, true));
        SetTextColor(Label27[i], kChannelColor[i]);
        Label28[i] = Lbl(Picture2[1], "", 630, 60 + i * 255, 1000, 240);
        Label28[i]->setFont(Song(9, true));
        SetTextColor(Label28[i], kChannelColor[i]);
    }
    // The same quarter grid on the 6015 width gives x = 1503, 3007 and 4511. These lines are
    // appended after the signal chart's three in Line6 and Line7.
    for (int k = 1; k <= 3; ++k) {
        Line6.push_back(HLine(Picture2[1], 0, k * 2415 / 4, 6015, grey, true));
        Line7.push_back(VLine(Picture2[1], k * 6015 / 4, 0, 2415, grey, true));
    }
    // Unused entries of the axis-label arrays stay valid, hidden labels.
    Label25[1] = Lbl(Picture5, "", 0, 0, 0, 0);
    Label15[1] = Lbl(Picture5, "", 0, 0, 0, 0);
    Label9[1] = Lbl(Picture5, "", 0, 0, 0, 0);
    for (QLabel* l : {Label25[1], Label15[1], Label9[1]}) l->hide();
}

// Builds page 0 of SSTab1. It holds the lamp grid with its hidden cell editors and the seven-row
// conditions panel of text boxes and up-downs. It also holds the sampling-mode and working-lamp
// option groups, two buttons and the open-file line. LayoutForInstrument later decides which
// options and lamp boxes show and which are checked.
void frmMain::BuildConditionTab()
{
    QWidget* tab = SSTab1->Page(0);

    Frame9[0] = Frame(tab, "元素灯设置：", 120, 540, 6440, 3420);
    MSFlexGrid2 = new FlexGrid(Frame9[0]);
    MSFlexGrid2->setObjectName("MSFlexGrid2");
    MoveTw(MSFlexGrid2, 120, 300, 6200, 2460);
    // Combo1, Text3 and UpDown2 are only placed over the grid here and start hidden.
    Combo1 = new VbComboBox(Frame9[0]);
    Combo1->setFont(Song(12));
    Combo1->setEditable(true);
    Combo1->setEditText("Combo1");
    MoveTw(Combo1, 1200, 600, 1400, 360);
    Combo1->hide();
    Text3 = TextBox(Frame9[0], "Text3", 2600, 600, 1000, 300);
    Text3->hide();
    UpDown2 = new UpDown(Frame9[0]);
    UpDown2->setRange(0, 500);
    MoveTw(UpDown2, 3600, 600, 240, 300);
    UpDown2->hide();
    cmdReElement = PicButton(Frame9[0], "重测元素灯", QString(), 120, 2850, 1600, 450);

    Frame17[0] = Frame(tab, "基本条件设置", 6680, 540, 4200, 3420);
    // index selects the Text8, UpDown4 and caption entry, while slot sets the vertical position;
    // the two differ for rows 5 and 6.
    struct Row {
        int index;
        const char* caption;
        const char* text;
        int slot;
    };
    // Rows 4 and 5 share slot 4, at y = 330 + 4 * 420 = 2010. Row 4, the furnace temperature, is
    // hidden below, so row 5 fills that place and row 6 sits at slot 5 (y = 2430) with no gap.
    static const Row rows[7] = {
        {0, "负高压(200-500)V：", "300", 0},        {1, "载  气(0-600)ml/min：", "300", 1},
        {2, "屏蔽气(800-1100)ml/min：", "800", 2},   {3, "原子化器高度(0-20)mm：", "8", 3},
        {4, "原子化器温度(0-800)℃：", "200", 4},     {5, "读数时间(S)：", "10", 4},
        {6, "延迟时间(S)：", "1", 5},
    };
    // Zero-initialised, so an entry is null until its row creates it; each index 0..6 appears
    // exactly once in rows.
    QLabel* captions[7] = {};
    for (const Row& r : rows) {
        // The caption sits 30 twips lower than its 315-tall box, which lines its 255-tall text up
        // with the box's middle.
        const int y = 330 + r.slot * 420;
        captions[r.index] = Lbl(Frame17[0], QString::fromUtf8(r.caption), 120, y + 30, 2500, 255);
        captions[r.index]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Text8[r.index] = TextBox(Frame17[0], QString::fromUtf8(r.text), 2680, y, 900, 315);
        Text8[r.index]->setObjectName(QString("Text8_%1").arg(r.index));
        UpDown4[r.index] = new UpDown(Frame17[0]);
        UpDown4[r.index]->setObjectName(QString("UpDown4_%1").arg(r.index));
        MoveTw(UpDown4[r.index], 3580, y, 255, 315);
    }
    // The captions go to separately named labels, not in index order: Label5[1] gets row 0 and
    // Label5[0] gets row 1. Rows 5 and 6 become Label3[1] and Label3[2], and Label3[0] gets a
    // hidden empty label so that entry is never null.
    Label5[1] = captions[0];
    Label5[0] = captions[1];
    Label22[0] = captions[2];
    Label23[0] = captions[3];
    Label32 = captions[4];
    Label3[1] = captions[5];
    Label3[2] = captions[6];
    Label3[0] = Lbl(Frame17[0], "", 0, 0, 0, 0);
    Label3[0]->hide();
    // Text8[1] and Text8[2] take at most four characters, enough for their upper limits of 600 and
    // 1100.
    Text8[1]->setMaxLength(4);
    Text8[2]->setMaxLength(4);
    // Furnace temperature: hidden, disabled and read-only.
    Text8[4]->setEnabled(false);
    Text8[4]->setReadOnly(true);
    Text8[4]->hide();
    UpDown4[4]->hide();
    Label32->hide();
    // Ranges of the up-downs: the condition panel's limits.
    const int lim[7][2] = {{200, 500}, {0, 600}, {800, 1100}, {0, 20}, {0, 800}, {0, 60}, {0, 30}};
    // Ranges are indexed by UpDown4 entry, so rows 4 and 5 keep separate ranges even though they
    // share a slot.
    for (int i = 0; i < 7; ++i) UpDown4[i]->setRange(lim[i][0], lim[i][1]);
    UpDown4[1]->Increment = 100;  // gas flows go in steps of 100 ml/min
    UpDown4[2]->Increment = 100;
    // Placed below the last row at y = 330 + 6 * 420 + 60 = 2910, one slot beneath row 6's box.
    cmdCondition = PicButton(Frame17[0], "测量条件设置", QString(), 1200, 330 + 6 * 420 + 60, 1900, 450);

    Frame15[0] = Frame(tab, "进样方式", 11000, 540, 3615, 1500);
    const char* opt1[3] = {"自动进样", "手动进样", "注射泵进样"};
    // Three options 380 twips apart, at y 300, 680 and 1060. The first is checked here.
    // LayoutForInstrument later checks or disables them by model and shows Option1[2] only for the
    // four-channel syringe model.
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new VbOptionButton(QString::fromUtf8(opt1[i]), Frame15[0]);
        Option1[i]->setObjectName(QString("Option1_%1").arg(i));
        MoveTw(Option1[i], 360, 300 + i * 380, 2800, 300);
    }
    Option1[0]->setChecked(true);

    Frame14[0] = Frame(tab, "工作灯选择", 11000, 2160, 3615, 1215);
    Option4[0] = new VbOptionButton("AB通道", Frame14[0]);
    Option4[1] = new VbOptionButton("CD通道", Frame14[0]);
    MoveTw(Option4[0], 360, 320, 1200, 300);
    MoveTw(Option4[1], 360, 800, 1200, 300);
    // A grey rule at y 675 between the AB and CD rows; the two-channel layout hides it together
    // with the pair options.
    Line3 = HLine(Frame14[0], 315, 675, 3120, 0x00808080);
    // Positions of the four lamp boxes: A and B on the AB row, C and D on the CD row. In the
    // two-channel layout LayoutForInstrument hides C and D and moves A and B to y 560.
    const int checkPos[4][2] = {{1680, 320}, {2540, 320}, {1680, 800}, {2540, 800}};
    for (int i = 0; i < 4; ++i) {
        Check1[i] = new VbCheckBox(QString("%1灯").arg(kLetter[i]), Frame14[0]);
        Check1[i]->setObjectName(QString("Check1_%1").arg(i));
        MoveTw(Check1[i], checkPos[i][0], checkPos[i][1], 800, 300);
    }

    CmdPrint = PicButton(tab, "打印条件", QString(), 11000, 3510, 1700, 450);
    CmdSelfTest = PicButton(tab, "仪器自检", QString(), 12915, 3510, 1700, 450);

    Label26 = Lbl(tab, "当前打开的文件是：", 120, 6000, 1800, 255);
    // The file-name label spans 12000 twips so a long name fits on one line; its colour goes
    // through SetTextColor like the channel colours.
    Label31 = Lbl(tab, "123", 1920, 6000, 12000, 255);
    SetTextColor(Label31, 0x00FF0000);
}

// Builds page 1 of SSTab1: a column of five large buttons at the left, the nested SSTab2 with
// blank, standard and unknown-sample pages, and a summary line underneath. It creates MSFlexGrid1
// entries 6, 1 and 0. BuildPerformanceTab names all seven entries, so this method has to run
// first.
void frmMain::BuildSampleTab()
{
    QWidget* tab = SSTab1->Page(1);
    struct Btn {
        // slot points at the member that receives the button, so one loop fills five differently
        // named members.
        QPushButton** slot;
        const char* caption;
        const char* tip;
    };
    const Btn column[5] = {
        {&btMeasure[0], "测 量", "测量当前样品"},
        {&btTestAll, "全自动", "全自动测量标准曲线和未知样品"},
        {&btSample, "样品设置", "设置样品名称等参数"},
        {&btRC, "重新计算", "曲线改变后重新计算测量结果"},
        {&btReturn, "恢复", "恢复最近一次重做或暂时删除的原始数据"},
    };
    // Square 855-twip buttons 960 twips apart, at y = 540, 1500, 2460, 3420 and 4380, leaving 105
    // twips between them.
    for (int i = 0; i < 5; ++i)
        *column[i].slot = PicButton(tab, QString::fromUtf8(column[i].caption), QString::fromUtf8(column[i].tip), 90,
                                    540 + i * 960, 855, 855);

    SSTab2 = new SSTab(tab);
    SSTab2->setObjectName("SSTab2");
    SSTab2->setTabs({"  空白测量  ", "  标准测量  ", "  未知样品测量  "});
    SSTab2->setTabFont(Song(10.5));
    // Starts at x 1020, just right of the 855-wide button column at x 90.
    MoveTw(SSTab2, 1020, 360, 14000, 5415);

    // Tab 0: blanks.
    QWidget* p0 = SSTab2->Page(0);
    MSFlexGrid1[6] = new FlexGrid(p0);
    MoveTw(MSFlexGrid1[6], 120, 480, 7200, 3600);
    Text2 = TextBox(p0, "Text2", 600, 800, 900, 270, true);
    Text2->hide();
    Frame10[0] = Frame(p0, "空白设置和测量：", 7500, 480, 3900, 2200);
    Command3 = PicButton(Frame10[0], "标准空白测量（STDBlk.）", QString(), 150, 330, 3600, 420);
    Command4 = PicButton(Frame10[0], "样品空白测量（UnBlk.）", QString(), 150, 840, 3600, 420);
    Command2 = PicButton(Frame10[0], "设置样品空白", QString(), 150, 1350, 3600, 420);
    // Both hidden options share one position, and only Option2[0] starts checked.
    Option2[0] = new VbOptionButton("标准空白测量（StdBlk.）", Frame10[0]);
    Option2[1] = new VbOptionButton("样品空白测量（UnBlk.）", Frame10[0]);
    MoveTw(Option2[0], 150, 1830, 2400, 270);
    MoveTw(Option2[1], 150, 1830, 2400, 270);
    Option2[0]->setChecked(true);
    Option2[0]->hide();
    Option2[1]->hide();
    Frame6 = Frame(p0, "标准空白结果：", 7500, 2800, 2400, 1400);
    Frame23 = Frame(p0, "样品空白结果：", 10000, 2800, 2400, 1400);
    // Entries 0..3 fill the standard-blank box and 4..7 the sample-blank box with identical rows.
    // r = i % 4 picks the letter and y, so i = 5 puts channel B at y = 555 in Frame23.
    for (int i = 0; i < 8; ++i) {
        QGroupBox* f = i < 4 ? Frame6 : Frame23;
        const int r = i % 4;
        Label36[i] = Lbl(f, QString("%1道：").arg(kLetter[r]), 150, 300 + r * 255, 600, 240);
        Label34[i] = Lbl(f, "", 750, 300 + r * 255, 1500, 240);
    }
    Frame23->hide();

    // Tab 1: standards.
    QWidget* p1 = SSTab2->Page(1);
    // Blank captions and values for each channel, 3000 twips apart. LayoutForInstrument hides the
    // C and D entries in every layout.
    for (int i = 0; i < 4; ++i) {
        Label14[i] = Lbl(p1, QString("%1道(As)空白：").arg(kLetter[i]), 5280 + i * 3000, 420, 1500, 255);
        Label40[i] = Lbl(p1, "0.000", 6480 + i * 3000, 420, 1200, 255);
        Label40[i]->setFont(Song(10.5, true));
    }
    MSFlexGrid1[1] = new FlexGrid(p1);
    MoveTw(MSFlexGrid1[1], 120, 720, 13700, 3400);
    // 36 check boxes, all hidden at size 210 on the page origin; nothing in this method places
    // them elsewhere.
    for (int i = 0; i < 36; ++i) {
        Check2[i] = new VbCheckBox(QString(), p1);
        Check2[i]->setObjectName(QString("Check2_%1").arg(i));
        MoveTw(Check2[i], 0, 0, 210, 210);
        Check2[i]->hide();
    }
    Text7 = TextBox(p1, "Text7", 600, 1000, 900, 270, true);
    Text7->hide();
    Frame19[0] = Frame(p1, "测量方法：", 10140, 4140, 3680, 1000);
    Option7[0] = new VbOptionButton("标准曲线法", Frame19[0]);
    Option7[1] = new VbOptionButton("标准加入法", Frame19[0]);
    MoveTw(Option7[0], 120, 280, 1700, 270);
    MoveTw(Option7[1], 1860, 280, 1700, 270);
    Option7[0]->setChecked(true);
    Label49 = Lbl(Frame19[0], "溶液单位：", 120, 640, 1100, 255);
    Combo3 = new VbComboBox(Frame19[0]);
    Combo3->setEditable(true);
    Combo3->setEditText("ug/kg");
    MoveTw(Combo3, 1260, 600, 1700, 330);
    // Left of the standard-blank labels, which reach across the page with
    // four channels in use.
    CmdStdNh = PicButton(p1, "曲线拟合次数设定", QString(), 120, 330, 2100, 360);

    // Coefficients table: a title row, then one row per channel 240 twips apart from y 315, with
    // columns at colX. The last two columns are 1750 wide to fit their longer titles.
    Picture7[2] = new QFrame(p1);
    Picture7[2]->setFrameShape(QFrame::Panel);
    Picture7[2]->setFrameShadow(QFrame::Sunken);
    MoveTw(Picture7[2], 120, 4170, 9900, 1300);
    const char* titles[8] = {"通道", "Ka", "Kb", "Kc", "Kd", "R", "标准加入法样品结果", "曲线重校点：IF"};
    const int colX[8] = {60, 540, 1740, 2940, 4140, 5340, 6360, 8100};
    for (int k = 0; k < 8; ++k) {
        Label7[k] = Lbl(Picture7[2], QString::fromUtf8(titles[k]), colX[k], 45, k >= 6 ? 1750 : 1150, 240);
        Label7[k]->setFont(Song(9, true));
    }
    for (int ch = 0; ch < 4; ++ch) {
        const int y = 315 + ch * 240;
        Label17[8 + ch] = Lbl(Picture7[2], kLetter[ch], colX[0] + 120, y, 400, 225);
        for (int k = 0; k < 5; ++k) {
            // Label20 is indexed ch * 5 + k, so channel C uses 10..14 and D uses 15..19, the
            // entries hidden with the C/D rows. The fifth column (k = 4, R) is narrower and is
            // bold in its own colour.
            QLabel* l = Label20[ch * 5 + k] = Lbl(Picture7[2], "", colX[1 + k], y, k == 4 ? 1000 : 1180, 225);
            if (k == 4) {
                l->setFont(Song(9, true));
                SetTextColor(l, 0x00000080);
            }
        }
        Label11[ch] = Lbl(Picture7[2], "", colX[6], y, 1700, 225);
        Label41[ch] = Lbl(Picture7[2], "", colX[7], y, 1700, 225);
    }
    // Rules at y 540, 780 and 1020, 15 twips above the rows of channels B, C and D; Line2[2] is
    // the one hidden with the C/D rows.
    for (int k = 0; k < 3; ++k) Line2[k] = HLine(Picture7[2], 30, 540 + k * 240, 9840, 0x00C0C0C0);

    // Tab 2: unknown samples.
    QWidget* p2 = SSTab2->Page(2);
    MSFlexGrid1[0] = new FlexGrid(p2);
    MoveTw(MSFlexGrid1[0], 120, 480, 13700, 4800);
    // MSFlexGrid3 is created with zero height just below the main grid and starts hidden.
    MSFlexGrid3 = new FlexGrid(p2);
    MoveTw(MSFlexGrid3, 120, 5300, 13700, 0);
    MSFlexGrid3->hide();
    // A 45-twip strip along the main grid's bottom edge (y 5280) that shows a vertical resize
    // cursor; PictureY lies at the same y and starts hidden.
    ImageY = new ClickFrame(p2);
    ImageY->setObjectName("ImageY");
    ImageY->setBackColor(0x00C0C0C0);
    ImageY->setCursor(Qt::SizeVerCursor);
    MoveTw(ImageY, 120, 5280, 13700, 45);
    PictureY = new QWidget(p2);
    PictureY->setObjectName("PictureY");
    SetBackColor(PictureY, 0x00FFFF00);
    MoveTw(PictureY, 120, 5280, 13700, 75);
    PictureY->hide();
    Text9 = TextBox(p2, "Text9", 600, 800, 1200, 270, true);
    Text9->hide();
    Combo5 = new VbComboBox(p2);
    Combo5->setEditable(true);
    Combo5->setEditText("Combo5");
    MoveTw(Combo5, 600, 800, 1200, 300);
    Combo5->hide();
    // A small hidden button placed at x 1800, where the hidden Text9 and Combo5 end.
    Command1 = PicButton(p2, "…", QString(), 1800, 800, 255, 375);
    Command1->hide();

    // Summary line along the bottom.
    Label45[0] = Lbl(tab, "负高压：300", 1020, 6000, 1400, 255);
    // Carrier-gas and shield-gas texts follow the high-voltage text, matching the start values 300
    // and 800 of the conditions panel.
    Label47[0] = Lbl(tab, "载气：300", 2420, 6000, 1200, 255);
    Label48[0] = Lbl(tab, "屏蔽气：800", 3620, 6000, 1400, 255);
    const int32_t sumColor[4] = {0x000000FF, 0x00FF0000, 0x00008000, 0x00FF00FF};
    // Summary entries 0..3 of Label21 and Label46 belong to this page. BuildPerformanceTab fills
    // entries 4..7 at the same positions on its own page.
    for (int i = 0; i < 4; ++i) {
        Label21[i] = Lbl(tab, QString("%1道：As").arg(kLetter[i]), 5100 + i * 2500, 6000, 1100, 255);
        SetTextColor(Label21[i], sumColor[i]);
        Label46[i] = Lbl(tab, "灯电流：80", 6200 + i * 2500, 6000, 1300, 255);
    }
}

// Builds page 2 of SSTab1: its own measure button btMeasure[1], the nested SSTab4 with precision,
// detection-limit, instrument-test and blank pages, and a bottom summary line. It creates the
// remaining four MSFlexGrid1 entries and then names all seven.
void frmMain::BuildPerformanceTab()
{
    QWidget* tab = SSTab1->Page(2);
    btMeasure[1] = PicButton(tab, "测 量", "测量当前样品", 90, 540, 855, 855);
    SSTab4 = new SSTab(tab);
    SSTab4->setObjectName("SSTab4");
    SSTab4->setTabs({"  精密度测量  ", "  检出限测量  ", "  仪器测试  ", "  空白测量  "});
    SSTab4->setTabFont(Song(10.5));
    MoveTw(SSTab4, 1020, 360, 14000, 5415);

    // Blank lines above the grids of tabs 0..2.
    QLabel** values[3] = {Label42, Label43, Label44};
    // Label42, Label43 and Label44 hold the values of pages 0, 1 and 2. Label33 is indexed t * 4 +
    // i, so page 2's channel D is Label33[11].
    for (int t = 0; t < 3; ++t) {
        QWidget* page = SSTab4->Page(t);
        for (int i = 0; i < 4; ++i) {
            Label33[t * 4 + i] = Lbl(page, QString("%1道(As)空白：").arg(kLetter[i]), 120 + i * 2900, 420, 1500, 255);
            values[t][i] = Lbl(page, "12345.1234", 1620 + i * 2900, 420, 1200, 255);
            values[t][i]->setFont(Song(10.5, true));
        }
    }

    // Tab 0: precision.
    QWidget* p0 = SSTab4->Page(0);
    MSFlexGrid1[2] = new FlexGrid(p0);
    MoveTw(MSFlexGrid1[2], 120, 720, 8400, 3960);
    Frame2[0] = Frame(p0, "输入标液浓度：", 8700, 720, 2400, 1500);
    // One concentration entry per channel, 285 twips apart, each starting at "1.000".
    for (int i = 0; i < 4; ++i) {
        Label6[i] = Lbl(Frame2[0], QString("%1道：").arg(kLetter[i]), 150, 300 + i * 285, 600, 255);
        Text1[i] = TextBox(Frame2[0], "1.000", 800, 285 + i * 285, 1300, 270);
    }
    Frame3[0] = Frame(p0, "参数：", 11200, 720, 2700, 1500);
    Label29[0] = Lbl(Frame3[0], "标液单位：", 150, 330, 1100, 255);
    Combo2 = new VbComboBox(Frame3[0]);
    Combo2->setEditable(true);
    Combo2->setEditText("ug/L");
    MoveTw(Combo2, 1250, 285, 1300, 330);
    Label1 = Lbl(Frame3[0], "注：第一次测量要重复4次。", 150, 800, 2450, 560);
    Label1->setWordWrap(true);

    Frame4[0] = Frame(p0, "测量结果", 8700, 2340, 5200, 1980);
    Picture7[0] = new QFrame(Frame4[0]);
    MoveTw(Picture7[0], 120, 300, 4960, 1560);
    // Precision result table: Label12[0..3] are the titles, Label17[0..3] the letters, and
    // Label18[ch * 3 + j] the values. The RSD% column (j = 2) is bold and coloured.
    const char* ptitles[4] = {"通道", "平均值", "标准偏差", "RSD%"};
    const int pX[4] = {60, 800, 2200, 3600};
    for (int k = 0; k < 4; ++k) {
        Label12[k] = Lbl(Picture7[0], QString::fromUtf8(ptitles[k]), pX[k], 30, 1300, 240);
        Label12[k]->setFont(Song(9, true));
    }
    for (int ch = 0; ch < 4; ++ch) {
        const int y = 330 + ch * 285;
        Label17[ch] = Lbl(Picture7[0], kLetter[ch], pX[0] + 120, y, 400, 240);
        for (int j = 0; j < 3; ++j) Label18[ch * 3 + j] = Lbl(Picture7[0], "", pX[1 + j], y, 1350, 240);
        Label18[ch * 3 + 2]->setFont(Song(9, true));
        SetTextColor(Label18[ch * 3 + 2], 0x00000080);
    }

    // Tab 1: detection limit.
    QWidget* p1 = SSTab4->Page(1);
    MSFlexGrid1[3] = new FlexGrid(p1);
    MoveTw(MSFlexGrid1[3], 120, 720, 8400, 3960);
    Frame5 = Frame(p1, "测量参数", 8700, 720, 5200, 1500);
    Label50[0] = Lbl(Frame5, "单位选择：", 150, 330, 1100, 255);
    Combo6 = new VbComboBox(Frame5);
    Combo6->setEditable(true);
    Combo6->setEditText("Combo6");
    MoveTw(Combo6, 1950, 285, 1500, 330);
    Label50[1] = Lbl(Frame5, "计算用样品量(mL)：", 150, 850, 1800, 255);
    Text6 = TextBox(Frame5, "Text6", 1950, 820, 900, 300);
    Text6->setMaxLength(3);
    Frame4[1] = Frame(p1, "测量结果", 8700, 2340, 5200, 1980);
    Picture7[1] = new QFrame(Frame4[1]);
    MoveTw(Picture7[1], 120, 300, 4960, 1560);
    // The detection-limit titles use Label12 entries 8, 6, 5 and 10 in column order. Entries 4, 7
    // and 9 get hidden empty labels below, so every entry of Label12[0..10] exists.
    const int dIdx[4] = {8, 6, 5, 10};
    const char* dtitles[4] = {"通道", "标准偏差", "DL", "r"};
    for (int k = 0; k < 4; ++k) {
        Label12[dIdx[k]] = Lbl(Picture7[1], QString::fromUtf8(dtitles[k]), pX[k], 30, 1300, 240);
        Label12[dIdx[k]]->setFont(Song(9, true));
    }
    for (int k : {4, 7, 9}) {  // unused entries of the title array
        Label12[k] = Lbl(Picture7[1], "", 0, 0, 0, 0);
        Label12[k]->hide();
    }
    for (int ch = 0; ch < 4; ++ch) {
        const int y = 330 + ch * 285;
        // Label17[4..7] come here, after 0..3 of the precision table and before 8..11 of the
        // coefficients table. Label19 columns j = 1 and 2, the DL and r columns, are bold with
        // their own colours.
        Label17[4 + ch] = Lbl(Picture7[1], kLetter[ch], pX[0] + 120, y, 400, 240);
        for (int j = 0; j < 3; ++j) Label19[ch * 3 + j] = Lbl(Picture7[1], "", pX[1 + j], y, 1350, 240);
        Label19[ch * 3 + 1]->setFont(Song(9, true));
        SetTextColor(Label19[ch * 3 + 1], 0x00000080);
        Label19[ch * 3 + 2]->setFont(Song(9, true));
        SetTextColor(Label19[ch * 3 + 2], 0x00FF0000);
    }

    // Tab 2: instrument test.
    QWidget* p2 = SSTab4->Page(2);
    MSFlexGrid1[4] = new FlexGrid(p2);
    MoveTw(MSFlexGrid1[4], 120, 720, 8400, 3960);
    Frame8[0] = Frame(p2, "测试位置选择", 8700, 720, 5200, 1400);
    Option3[0] = new VbOptionButton("进行测试的样品位置", Frame8[0]);
    MoveTw(Option3[0], 150, 330, 2200, 270);
    Text4 = TextBox(Frame8[0], "0", 2400, 300, 700, 300);
    UpDown1 = new UpDown(Frame8[0]);
    MoveTw(UpDown1, 3100, 300, 255, 300);
    UpDown1->setRange(0, 255);  // autosampler positions
    Label16[0] = Lbl(Frame8[0], "(0-最大位)", 3450, 330, 1200, 255);
    Option3[1] = new VbOptionButton("自动检测位置 1和最大位", Frame8[0]);
    MoveTw(Option3[1], 150, 820, 4000, 270);
    Option3[0]->setChecked(true);
    // The button lies outside Frame8[0], so it stays visible when LayoutForInstrument hides that
    // frame for models without an autosampler.
    cmdTestCa = PicButton(p2, "漂移和噪声计算结果", QString(), 8700, 2300, 2800, 450);

    // Tab 3: standard blank and washing.
    QWidget* p3 = SSTab4->Page(3);
    MSFlexGrid1[5] = new FlexGrid(p3);
    MoveTw(MSFlexGrid1[5], 120, 480, 8400, 3960);
    // A long note wrapped inside a 5000 by 1200 twip box beside the blank grid.
    Label13[0] = Lbl(p3,
                     "测量标准空白稳定后，就可以进行其他内容的测量，指标测量的荧光强度都是减掉空白后的数值。",
                     8700, 480, 5000, 1200);
    Label13[0]->setWordWrap(true);

    // Summary line along the bottom.
    Label45[1] = Lbl(tab, "负高压：300", 1020, 6000, 1400, 255);
    Label47[1] = Lbl(tab, "载气：300", 2420, 6000, 1200, 255);
    Label48[1] = Lbl(tab, "屏蔽气：800", 3620, 6000, 1400, 255);
    const int32_t sumColor[4] = {0x000000FF, 0x00FF0000, 0x00008000, 0x00FF00FF};
    for (int i = 0; i < 4; ++i) {
        // Entries 4..7 repeat the sample page's summary layout but start with no lamp name after
        // the channel letter.
        Label21[4 + i] = Lbl(tab, QString("%1道：").arg(kLetter[i]), 5100 + i * 2500, 6000, 1100, 255);
        SetTextColor(Label21[4 + i], sumColor[i]);
        Label46[4 + i] = Lbl(tab, "灯电流：80", 6200 + i * 2500, 6000, 1300, 255);
    }
    // Every MSFlexGrid1 entry 0..6 is named here after both tabs have created them; if this ran
    // before BuildSampleTab, entries 0, 1 and 6 would not exist yet.
    for (int k = 0; k < 7; ++k) MSFlexGrid1[k]->setObjectName(QString("MSFlexGrid1_%1").arg(k));
}
