// frmCondition: the form itself, its seven tabs and their controls as
// designed (before any fill from the shared state).
#include "ui/conditions/frmCondition.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "ui/conditions/TrayPictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>

// Holds the single dialog, or null when none is loaded. The destructor also clears it, so a dialog
// deleted another way is never handed out again.
frmCondition* frmCondition::instance_ = nullptr;

frmCondition& frmCondition::Get()
{
    // Built hidden and without a parent on first use. Construction creates and connects every
    // control but fills nothing; filling happens when the dialog is shown.
    if (!instance_) instance_ = new frmCondition;
    return *instance_;
}

bool frmCondition::Loaded() { return instance_ != nullptr; }

void frmCondition::Unload()
{
    // instance_ is cleared before hiding, so a Get() from here on builds a new dialog. deleteLater
    // defers deletion to the event loop, so a handler of this dialog that is still running
    // finishes on a live object.
    frmCondition* f = instance_;
    if (!f) return;
    instance_ = nullptr;
    f->hide();
    f->deleteLater();
}

// The order matters: connectHandlers dereferences the control pointers that buildForm creates.
frmCondition::frmCondition(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCondition"));
    setWindowTitle(QStringLiteral("测量条件设置"));
    // Title bar, close box and a fixed-size hint; there are no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Sizes and positions are given in twips and converted to pixels. Every control below is
    // placed the same way through MoveTw.
    setFixedSize(TwipsToPixels(12240), TwipsToPixels(4980));
    buildForm();
    connectHandlers();
}

frmCondition::~frmCondition()
{
    if (instance_ == this) instance_ = nullptr;
}

namespace {

// The default height of 255 twips is the single-line label height used on every tab.
QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h = 255)
{
    auto* x = new QLabel(text, parent);
    MoveTw(x, l, t, w, h);
    return x;
}

VbTextBox* textBox(QWidget* parent, int l, int t, int w, int maxLength = 0, int h = 315)
{
    auto* x = new VbTextBox(parent);
    MoveTw(x, l, t, w, h);
    // A maxLength of 0 or less leaves the box's own limit in place.
    if (maxLength > 0) x->setMaxLength(maxLength);
    return x;
}

QGroupBox* frame(QWidget* parent, const QString& caption, int l, int t, int w, int h)
{
    auto* x = new QGroupBox(caption, parent);
    MoveTw(x, l, t, w, h);
    return x;
}

VbOptionButton* option(QWidget* parent, const QString& caption, int l, int t, int w)
{
    auto* x = new VbOptionButton(caption, parent);
    // Option and check boxes are 285 twips high and text and combo boxes 315, so rows within a
    // frame line up.
    MoveTw(x, l, t, w, 285);
    return x;
}

VbCheckBox* checkBox(QWidget* parent, const QString& caption, int l, int t, int w)
{
    auto* x = new VbCheckBox(caption, parent);
    MoveTw(x, l, t, w, 285);
    return x;
}

VbComboBox* comboBox(QWidget* parent, int l, int t, int w)
{
    auto* x = new VbComboBox(parent);
    MoveTw(x, l, t, w, 315);
    return x;
}

UpDown* upDown(QWidget* parent, int l, int t, int mn, int mx)
{
    auto* x = new UpDown(parent);
    // An up-down is 255 by 315 twips, the height of the text box beside it.
    MoveTw(x, l, t, 255, 315);
    x->setRange(mn, mx);
    return x;
}

QLabel* picture(QWidget* parent, const QPixmap& pm, int l, int t, int w, int h)
{
    auto* x = new QLabel(parent);
    MoveTw(x, l, t, w, h);
    x->setPixmap(pm);
    // The pixmap keeps its own pixel size and is centred in the label, without scaling.
    x->setAlignment(Qt::AlignCenter);
    return x;
}

} // namespace

void frmCondition::buildForm()
{
    SSTab1 = new SSTab(this);
    SSTab1->setTabs({QStringLiteral(" 测量条件 "), QStringLiteral(" 曲线校正参数设置 "),
                     QStringLiteral(" 进样泵设置 "), QStringLiteral(" 自动进样器设置 "),
                     QStringLiteral(" 样品测量设置 "), QStringLiteral("注射进样断续流动程序"),
                     QStringLiteral("顺序注射程序设置")});
    MoveTw(SSTab1, 60, 60, 10455, 4860);

    Image1 = new QLabel(this);
    MoveTw(Image1, 10920, 480, 960, 960);
    QIcon icon = QApplication::windowIcon();
    // When the application has no window icon, a standard style icon is used instead, so the
    // corner label still shows a picture.
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    Image1->setPixmap(icon.pixmap(TwipsToPixels(720)));
    Image1->setAlignment(Qt::AlignCenter);
    cmdSave = new QPushButton(QStringLiteral("保存设置"), this);
    MoveTw(cmdSave, 10740, 2280, 1320, 495);
    cmdOK = new QPushButton(QStringLiteral("关  闭"), this);
    MoveTw(cmdOK, 10740, 3000, 1320, 495);

    // Each builder takes its page of SSTab1 by tab index, so the order of these calls does not
    // matter. Their return values are not used.
    buildTabConditions();
    buildTabCurve();
    buildTabPump();
    buildTabSampler();
    buildTabLimits();
    buildTabFlowInjection();
    buildTabSequential();
    // The tab pages take the tab control's own coordinates, tab strip
    // included: the controls of each page start below the strip.
    const int strip = TwipsToPixels(SSTab1->TabHeightTw());
    for (int t = 0; t < SSTab1->Tabs(); ++t)
        for (QObject* o : SSTab1->Page(t)->children())
            if (auto* w = qobject_cast<QWidget*>(o)) w->move(w->x(), w->y() + strip);
    // Form_Activate keeps the current tab when it is visible. The first opening therefore shows
    // the sampler tab unless the model hides it.
    SSTab1->setTab(tabSampler);  // the tab shown when no opener chose one
}

QWidget* frmCondition::buildTabConditions()
{
    QWidget* p = SSTab1->Page(tabConditions);

    fraBlankLimit = frame(p, QStringLiteral("空白判别值"), 120, 120, 4300, 2580);
    // Rows are 420 twips apart. Each label sits 30 twips below its box so the caption lines up
    // with the box text.
    static const char16_t* letters[4] = {u"A道：", u"B道：", u"C道：", u"D道："};
    for (int i = 0; i < 4; ++i) {
        Label13[i] = label(fraBlankLimit, QString::fromUtf16(letters[i]), 300, 420 + 420 * i, 700);
        Text8[i] = textBox(fraBlankLimit, 1000, 390 + 420 * i, 1500);
    }
    Check3 = checkBox(fraBlankLimit, QStringLiteral("测量各种溶液前，自动对空白溶液进行测量"), 150, 2160, 4050);

    fraStdCurve = frame(p, QStringLiteral("标准曲线测量"), 4560, 120, 5700, 1260);
    label(fraStdCurve, QStringLiteral("重复次数(1-20次）："), 200, 400, 2300);
    // At most two digits, to match UpDown5's range of 1..20.
    Text7 = textBox(fraStdCurve, 2600, 370, 700, 2);
    UpDown5 = upDown(fraStdCurve, 3300, 370, 1, 20);
    label(fraStdCurve, QStringLiteral("是否自动配置标准曲线："), 200, 820, 2300);
    Option10[0] = option(fraStdCurve, QStringLiteral("YES"), 2600, 800, 900);
    Option10[1] = option(fraStdCurve, QStringLiteral("NO"), 3700, 800, 900);

    fraReadMode = frame(p, QStringLiteral("读数方式"), 4560, 1440, 5700, 780);
    Option6[0] = option(fraReadMode, QStringLiteral("PeekArea    峰面积 "), 200, 360, 2600);
    Option6[1] = option(fraReadMode, QStringLiteral("PeekHeight  峰高  "), 3000, 360, 2600);

    // Washing settings: kept in the form, never shown.
    fraWash = frame(p, QStringLiteral("清洗设置"), 4560, 3600, 5700, 700);
    // Option1(0) lives in this hidden frame, so of the five Option1 buttons only 1 to 4 on tab 5
    // can be seen.
    Option1[0] = option(fraWash, QStringLiteral("断续清洗  (0-60)次："), 200, 330, 2400);
    Text5 = textBox(fraWash, 2700, 300, 700, 2);
    UpDown2 = upDown(fraWash, 3400, 300, 0, 60);
    fraWash->setVisible(false);

    fraHgTrap = frame(p, QStringLiteral("测量间隔时间设置（Hg捕集装置选用）"), 4560, 2280, 5700, 1260);
    label(fraHgTrap, QStringLiteral("间隔时间(秒)："), 200, 400, 1700);
    Text3 = textBox(fraHgTrap, 2000, 370, 900, 3);
    label(fraHgTrap, QStringLiteral("开  关："), 200, 820, 1700);
    // Index 1 is "YES" and index 0 is "NO", the reverse of Option10's order.
    Option3[1] = option(fraHgTrap, QStringLiteral("YES"), 2000, 800, 900);
    Option3[0] = option(fraHgTrap, QStringLiteral("NO"), 3100, 800, 900);
    return p;
}

QWidget* frmCondition::buildTabCurve()
{
    QWidget* p = SSTab1->Page(tabCurve);

    fraStdCheck = frame(p, QStringLiteral("标准曲线重校"), 120, 120, 4800, 1500);
    label(fraStdCheck, QStringLiteral("标准校正点："), 200, 480, 1600);
    Combo3[0] = comboBox(fraStdCheck, 1900, 450, 1500);
    label(fraStdCheck, QStringLiteral("曲线重校开关："), 200, 980, 1600);
    Option2[0] = option(fraStdCheck, QStringLiteral("开"), 1900, 960, 800);
    Option2[1] = option(fraStdCheck, QStringLiteral("关"), 2900, 960, 800);

    fraReStd = frame(p, QStringLiteral("重置斜率（样品测量过程中）"), 5100, 120, 5100, 1920);
    label(fraReStd, QStringLiteral("重置斜率频率："), 200, 480, 1800);
    // Three digits at most for the slope-reset interval.
    Text12 = textBox(fraReStd, 2100, 450, 900, 3);
    label(fraReStd, QStringLiteral("重置斜率标准点："), 200, 940, 1800);
    Combo3[1] = comboBox(fraReStd, 2100, 910, 1500);
    label(fraReStd, QStringLiteral("重置斜率开关："), 200, 1400, 1800);
    Option11[0] = option(fraReStd, QStringLiteral("开"), 2100, 1380, 800);
    Option11[1] = option(fraReStd, QStringLiteral("关"), 3100, 1380, 800);

    // Validity ranges: kept in the form, never shown.
    fraValidRange = frame(p, QStringLiteral("曲线校正有效范围"), 120, 2200, 10000, 1500);
    label(fraValidRange, QStringLiteral("下限"), 1700, 300, 800);
    label(fraValidRange, QStringLiteral("上限"), 3200, 300, 800);
    label(fraValidRange, QStringLiteral("曲线校正："), 200, 650, 1400);
    label(fraValidRange, QStringLiteral("重置斜率："), 200, 1050, 1400);
    for (int i = 0; i < 2; ++i) {
        // Each lower-bound box sits at x 1600, with its upper-bound box 1500 twips to the right. A
        // percent sign follows each box.
        Text2[i] = textBox(fraValidRange, 1600 + 1500 * i, 620, 1000);
        label(fraValidRange, QStringLiteral("%"), 2650 + 1500 * i, 650, 300);
        Text4[i] = textBox(fraValidRange, 1600 + 1500 * i, 1020, 1000);
        label(fraValidRange, QStringLiteral("%"), 2650 + 1500 * i, 1050, 300);
    }
    label(fraValidRange, QStringLiteral("（输入曲线校正的有效范围）"), 4700, 650, 4000);
    label(fraValidRange, QStringLiteral("（输入重置斜率的有效范围）"), 4700, 1050, 4000);
    fraValidRange->setVisible(false);
    return p;
}

QWidget* frmCondition::buildTabPump()
{
    QWidget* p = SSTab1->Page(tabPump);

    MSFlexGrid1 = new FlexGrid(p);
    MoveTw(MSFlexGrid1, 360, 240, 9555, 3255);
    MSFlexGrid1->setCols(5);
    // One fixed header row and one fixed step-number column. fillPumpGrid writes their texts and
    // the widths of columns 1 to 4.
    MSFlexGrid1->setRows(11);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    MSFlexGrid1->setColWidth(0, 900);

    Text1 = new VbTextBox(p);
    // Text1 and Combo1 start hidden, and Form_Activate hides them again at each opening.
    Text1->setFrame(false);
    Text1->setVisible(false);
    Combo1 = new VbComboBox(p);
    Combo1->setVisible(false);

    Label1[14] = label(p, QStringLiteral("吸液(/A泵)泵速："), 360, 3700, 1900);
    Text20[7] = textBox(p, 2300, 3670, 700, 3);
    // The default texts 50 and 120 stay unless Form_Activate writes the stored speeds, which it
    // does only for models 17 and 18.
    Text20[7]->setText(QStringLiteral("50"));
    Label1[13] = label(p, QStringLiteral("推液(/B泵)泵速："), 3400, 3700, 1900);
    Text20[6] = textBox(p, 5340, 3670, 700, 3);
    Text20[6]->setText(QStringLiteral("120"));
    // All four speed widgets start hidden, and nothing in the form or its fill shows them.
    for (QWidget* w : {static_cast<QWidget*>(Label1[13]), static_cast<QWidget*>(Label1[14]),
                       static_cast<QWidget*>(Text20[6]), static_cast<QWidget*>(Text20[7])})
        w->setVisible(false);
    return p;
}

QWidget* frmCondition::buildTabSampler()
{
    QWidget* p = SSTab1->Page(tabSampler);

    fraPositions = frame(p, QStringLiteral("设置默认位置"), 120, 60, 6000, 4200);
    static const char16_t* captions[7] = {u"载流槽：", u"标准空白：", u"标准系列起始位置：",
                                          u"精密度溶液位置：", u"样品空白位置：",
                                          u"当前样品位置：", u"自动配标位置："};
    for (int i = 0; i < 7; ++i) {
        // Rows start at 330 twips and are 420 twips apart. Captions are right-aligned so that each
        // one ends beside its box.
        const int y = 330 + 420 * i;
        lblPosition[i] = label(fraPositions, QString::fromUtf16(captions[i]), 150, y + 30, 2100);
        lblPosition[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Text9[i] = textBox(fraPositions, 2300, y, 800, 3);
        // The range is 0..255 at construction; Form_Activate later sets the maximum to the tray's
        // position count.
        UpDown7[i] = upDown(fraPositions, 3100, y, 0, 255);
        Check5[i] = checkBox(fraPositions, QString(), 3500, y + 15, 300);
        Combo4[i] = comboBox(fraPositions, 3850, y, 1400);
        // Editable lists with no entry selected but "blank1" as their text, so each row reads
        // "blank1" until another choice is made.
        Combo4[i]->setEditable(true);
        Combo4[i]->AddItem(QStringLiteral("blank1"));
        Combo4[i]->AddItem(QStringLiteral("blank2"));
        Combo4[i]->setListIndex(-1);
        Combo4[i]->setEditText(QStringLiteral("blank1"));
    }
    Label12 = label(fraPositions,
                    QStringLiteral("注：如果选择blank1或blank2位置，必须进行勾选才有效，否则软件采用前面的输入值位置。"),
                    150, 3300, 5700, 780);
    Label12->setWordWrap(true);

    // All three pictures share one spot, and setTrayPictures chooses the visible one. Until then
    // only Image3, the rack, is visible.
    Image2 = picture(p, TrayPictures::CircularTray(TwipsToPixels(3300)), 6400, 120, 3800, 3300);
    Image3 = picture(p, TrayPictures::RectangularTray(TwipsToPixels(3800), TwipsToPixels(3300)), 6400, 120, 3800, 3300);
    Image4 = picture(p, TrayPictures::LargeCircularTray(TwipsToPixels(3300)), 6400, 120, 3800, 3300);
    Image2->setVisible(false);
    Image4->setVisible(false);
    // Label7 starts empty; Form_Activate writes the tray size into it.
    Label7 = label(p, QString(), 6300, 3480, 4000);
    Label7->setAlignment(Qt::AlignCenter);
    Command6 = new QPushButton(QStringLiteral("恢复默认设置"), p);
    MoveTw(Command6, 7500, 3840, 1800, 420);
    return p;
}

QWidget* frmCondition::buildTabLimits()
{
    QWidget* p = SSTab1->Page(tabLimits);

    fraLimits = frame(p, QStringLiteral("样品测量限定"), 90, 60, 10290, 4200);
    label(fraLimits, QStringLiteral("超出限定值设置："), 8150, 300, 2000);
    // Slots are cleared first because limitRow fills Text13 by the qc index, not in order: rows
    // are built for 0, 1, 6, 2, then 3, 4 and 5.
    for (int i = 0; i < 7; ++i) Text13[i] = nullptr;
    // Shared x positions so signs, boxes, tick boxes and action lists line up down the frame.
    const int lblW = 3450, opX = 3600, boxX = 3950, tailX = 4980, chkX = 7420, cmbX = 8150;

    auto limitRow = [&](QWidget* parent, int y, int qc, const QString& text, const QString& op,
                        const QString& tail) {
        // Each limit row has a right-aligned caption, a comparison sign, a six-character box
        // stored at Text13(qc), and an optional trailing text.
        label(parent, text, 150, y + 30, lblW)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label(parent, op, opX, y + 30, 330);
        Text13[qc] = textBox(parent, boxX, y, 1000, 6);
        if (!tail.isEmpty()) label(parent, tail, tailX, y + 30, 2420);
    };
    auto actionCells = [&](QWidget* parent, int y, int qc) {
        // Check1(qc) and Combo5(qc) are filled here. Row 6 gets none, so both arrays need only the
        // five slots 0..4.
        Check1[qc] = checkBox(parent, QStringLiteral("启用"), chkX, y + 15, 780);
        Combo5[qc] = comboBox(parent, cmbX, y, 2050);
    };

    limitRow(fraLimits, 600, 0, QStringLiteral("在全自动测量时，当相关系数Kr限定值："), QStringLiteral("<"), QString());
    actionCells(fraLimits, 600, 0);
    limitRow(fraLimits, 1050, 1, QStringLiteral("样品超出线性范围："), QStringLiteral(">="),
             QStringLiteral("倍时，仪器进行自动稀释。"));
    actionCells(fraLimits, 1050, 1);
    limitRow(fraLimits, 1500, 6, QStringLiteral("自动稀释的倍数为："), QString(), QStringLiteral("（此值≤50）"));
    limitRow(fraLimits, 1950, 2, QStringLiteral("未知样品的荧光强度(IF)"), QStringLiteral(">="),
             QStringLiteral("，仪器进行自动清洗。"));
    actionCells(fraLimits, 1950, 2);

    // Sample RSD and control-sample rows: kept in the form, never shown.
    rowSampleRsd = new QWidget(fraLimits);
    // Each hidden row is one container widget, so a single setVisible hides the whole row. Its
    // children are placed relative to the row, at y 0.
    MoveTw(rowSampleRsd, 0, 2400, 10100, 400);
    limitRow(rowSampleRsd, 0, 3, QStringLiteral("样品RSD%限定值："), QStringLiteral("<="), QString());
    actionCells(rowSampleRsd, 0, 3);
    // Form_Activate fills only limits 0, 1, 2 and 6, so this default and the 80 and 120 below are
    // what these boxes hold.
    Text13[3]->setText(QStringLiteral("10"));
    rowSampleRsd->setVisible(false);

    rowControlSample = new QWidget(fraLimits);
    MoveTw(rowControlSample, 0, 2850, 10100, 400);
    label(rowControlSample, QStringLiteral("管理样品限定值："), 150, 30, 1900);
    label(rowControlSample, QStringLiteral("下限"), 2100, 30, 500);
    Text13[4] = textBox(rowControlSample, 2650, 0, 800, 6);
    label(rowControlSample, QStringLiteral("%"), 3500, 30, 300);
    label(rowControlSample, QStringLiteral("上限"), 3900, 30, 500);
    Text13[5] = textBox(rowControlSample, 4450, 0, 800, 6);
    label(rowControlSample, QStringLiteral("%"), 5300, 30, 300);
    // The control-sample row takes action slot 4, so Check1(4) and Combo5(4) exist even though
    // they are never shown.
    actionCells(rowControlSample, 0, 4);
    Text13[4]->setText(QStringLiteral("80"));
    Text13[5]->setText(QStringLiteral("120"));
    rowControlSample->setVisible(false);

    label(fraLimits, QStringLiteral("样品超出曲线最高点范围标记为：  *"), 150, 2430, lblW + 1500)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Check2 = checkBox(fraLimits, QStringLiteral("启用"), chkX, 2415, 780);
    // Ticked and disabled, so the operator cannot turn off the mark for samples beyond the curve.
    Check2->setValue(1);
    Check2->setEnabled(false);
    return p;
}

QWidget* frmCondition::buildTabFlowInjection()
{
    QWidget* p = SSTab1->Page(tabFlowInjection);

    fraFlowParams = frame(p, QStringLiteral("参数设定"), 120, 60, 5300, 2300);
    static const char16_t* params[4] = {u"注射泵进样量(1-2000ul)", u"蠕动泵进样速度(0-200rmp)",
                                        u"蠕动泵进载流速度(0-200rmp)", u"蠕动泵转动时间(0-30s)"};
    // Typing limits for Text20(0) to (5) in order: four digits for the volume, three for each
    // speed, and two for the turning time and for each waiting time.
    static const int lengths[6] = {4, 3, 3, 2, 2, 2};
    for (int i = 0; i < 4; ++i) {
        label(fraFlowParams, QString::fromUtf16(params[i]), 200, 420 + 450 * i, 3300);
        Text20[i] = textBox(fraFlowParams, 3700, 390 + 450 * i, 1000, lengths[i]);
    }

    Frame1[1] = frame(p, QStringLiteral("手动方式等待时间(1-30s)"), 5600, 60, 4600, 1400);
    label(Frame1[1], QStringLiteral("  进样等待时间"), 200, 420, 2200);
    // Waiting boxes 4 and 5 sit in their own frame, which Form_Activate enables only in manual
    // mode.
    Text20[4] = textBox(Frame1[1], 2500, 390, 900, lengths[4]);
    label(Frame1[1], QStringLiteral("进载流等待时间"), 200, 870, 2200);
    Text20[5] = textBox(Frame1[1], 2500, 840, 900, lengths[5]);

    fraOverRange = frame(p, QStringLiteral("样品浓度超过标准样品最高浓度2倍时"), 120, 2460, 10100, 1500);
    // On screen the buttons run no dilution, manual, prompted, silent. Their indices 1, 4, 2, 3
    // follow the flags that Form_Activate maps them to, not the screen order.
    Option1[1] = option(fraOverRange, QStringLiteral("不稀释"), 300, 420, 1500);
    Option1[4] = option(fraOverRange, QStringLiteral("手动稀释"), 2000, 420, 1700);
    Option1[2] = option(fraOverRange, QStringLiteral("自动稀释提示"), 3900, 420, 2000);
    Option1[3] = option(fraOverRange, QStringLiteral("自动稀释不提示"), 6100, 420, 2300);
    label(fraOverRange, QStringLiteral("约定自动稀释倍数(<30倍)"), 300, 960, 3000);
    // At most two digits, for a factor below 30.
    Text22 = textBox(fraOverRange, 3400, 930, 700, 2);
    return p;
}

QWidget* frmCondition::buildTabSequential()
{
    QWidget* p = SSTab1->Page(tabSequential);

    fraSeqParams = frame(p, QStringLiteral("参数设定"), 120, 60, 7300, 4200);
    struct Row { int index; const char16_t* caption; int maxLength; };
    // Each row names the Text25 slot it fills and that box's typing limit, so the screen order 0,
    // 1, 6, 7, 2, 3 differs from the slot order. Slots 4 and 5 are never created.
    static const Row rows[6] = {
        {0, u"注射泵进样品量(1～1500)μL", 4}, {1, u"注射泵进还原剂量(0～4500)μL", 4},
        {6, u"注射泵推样品时间设置秒(15～30)s", 2}, {7, u"注射泵推还原剂时间设置秒", 2},
        {2, u"蠕动泵排废速度(60～240)rmp", 3}, {3, u"蠕动泵转动时间(0～50)s", 2}};
    for (int k = 0; k < 6; ++k) {
        label(fraSeqParams, QString::fromUtf16(rows[k].caption), 200, 420 + 450 * k, 4200);
        Text25[rows[k].index] = textBox(fraSeqParams, 4600, 390 + 450 * k, 1200, rows[k].maxLength);
    }
    // Box 7 is shown but cannot be edited; Form_Activate still writes StepTime[7] into it.
    Text25[7]->setEnabled(false);
    Check4 = checkBox(fraSeqParams, QStringLiteral("气泡间隔 （进样量大于1000μL时需要勾选此项）"), 200, 3200, 6900);
    // Starts ticked, and Form_Activate does not change it.
    Check4->setValue(1);

    Command1 = new QPushButton(QStringLiteral("恢复默认设置"), p);
    MoveTw(Command1, 7900, 3840, 1800, 420);
    return p;
}
