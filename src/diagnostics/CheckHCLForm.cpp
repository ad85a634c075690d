// The lamp stability dialog: its controls, opening, chart axes, input check
// and the running test.
#include "diagnostics/CheckHCLForm.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <cmath>

#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
const QString kTitle = QStringLiteral("操作提示");
// These colour values keep red in the low byte, as the RGB notes show. kGrey draws the axes and
// labels, and kTrace draws the measured trace.
constexpr int32_t kGrey = 0x00808080;       // RGB(128, 128, 128)
constexpr int32_t kTrace = 0x000000C0;      // RGB(192, 0, 0)

// Creates a label positioned and sized in twips, the units MoveTw takes.
QLabel* Lbl(QWidget* parent, const QString& text, int left, int top, int width, int height = 255) {
    auto* l = new QLabel(text, parent);
    MoveTw(l, left, top, width, height);
    return l;
}
// Returns byte i of a reply frame as 0 to 255, or -1 past its end. A short reply then fails the
// comparisons in ReadPoint instead of being read out of range.
int B(const QByteArray& f, int i) { return i < f.size() ? static_cast<uint8_t>(f[i]) : -1; }
}  // namespace

// Builds every control at fixed twip positions: the grid on the left, the chart to its right, a
// group of seven labelled inputs and five buttons. Command1 index i is routed to
// Command1_Click(i), and the stop button starts disabled because no test is running.
CheckHCLForm::CheckHCLForm()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("CheckHCLForm");
    setWindowTitle(QStringLiteral("空心阴极灯检测"));
    setModal(true);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    setFont(f);
    setFixedSize(TwipsToPixels(9750), TwipsToPixels(7305) - 30);

    MSFlexGrid1 = new FlexGrid(this);
    MoveTw(MSFlexGrid1, 120, 120, 2160, 5295);
    Picture1 = new PictureBox(this);
    Picture1->BackColor = ToBgr(palette().color(QPalette::Window));
    MoveTw(Picture1, 2640, 120, 6975, 5295);
    auto* axisY = Lbl(this, QStringLiteral("荧\n光\n强\n度"), 2400, 2000, 240, 1200);
    axisY->setWordWrap(true);
    Lbl(this, QStringLiteral("时间(min)"), 5700, 5420, 1000);

    auto* frame = new QGroupBox(this);
    MoveTw(frame, 120, 5640, 9495, 900);
    QFont small(QStringLiteral("宋体"));
    small.setPointSizeF(9);
    static const char* labels[7] = {"测量通道", "元素灯", "负高压[V]", "读数时间[min]", "总电流[mA]", "辅阴极电流[mA]",
                                    "纵坐标最大强度"};
    for (int i = 0; i < 7; ++i) {
        QLabel* l = Lbl(frame, QString::fromUtf8(labels[i]), 120 + 1335 * i, 160, 1300);
        l->setFont(small);
    }
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new VbComboBox(frame);
        Combo1[i]->setFont(small);
        MoveTw(Combo1[i], 120 + 1335 * i, 450, 1200, 330);
    }
    for (int i = 0; i < 5; ++i) {
        Text1[i] = new VbTextBox(frame);
        Text1[i]->setFont(small);
        // The text boxes sit in columns 2 to 6, after the two combo boxes. Text1[i] lines up under
        // label i + 2: 0 negative high voltage, 1 reading time, 2 total current, 3 auxiliary
        // cathode current, 4 chart maximum.
        MoveTw(Text1[i], 120 + 1335 * (i + 2), 450, 1200, 330);
    }
    static const char* buttons[4] = {"开始测量", "停止测量", "保存数据", "打开数据"};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(buttons[i]), this);
        MoveTw(Command1[i], 120 + 1920 * i, 6660, 1700, 420);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(static_cast<int16_t>(i)); });
    }
    Command1[1]->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("关闭"), this);
    MoveTw(CancelButton, 7800, 6660, 1700, 420);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

// Resets the test fields to defaults, fills the channel and element lists, and lays out the grid
// with kMaxPoints numbered rows. It then seeds the text boxes from the module's channel A settings
// and draws empty axes. ValidateHCLInputs reads these boxes, not the fields, when a test starts.
void CheckHCLForm::Form_Load() {
    Channel = 0;
    Element.clear();
    PMT = 200;
    MeasureTime = 10;
    MainCurrent = 80;
    SubCurrent = 50;
    MaxIF = 10000;
    MeasureStandard = 0;
    LampTestFile.clear();
    PointCount = 0;

    Combo1[0]->Clear();
    for (const char* c : {"A", "B", "C", "D"}) Combo1[0]->AddItem(QString::fromLatin1(c));
    Combo1[0]->setListIndex(0);
    Combo1[1]->Clear();
    for (const QString& e : vm.ElementText) Combo1[1]->AddItem(e);
    Combo1[1]->setText(vm.ChannelElement[0]);

    MSFlexGrid1->setRows(kMaxPoints + 1);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    MSFlexGrid1->setColWidth(0, 500);
    MSFlexGrid1->setColWidth(1, 1300);
    MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral("序号"));
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("测量值"));
    for (int r = 1; r <= kMaxPoints; ++r) MSFlexGrid1->setTextMatrix(r, 0, QString::number(r));

    Text1[0]->setText(QString::number(vm.PmtVoltage[0]));
    Text1[1]->setText(QString::number(vm.ReadSeconds));
    Text1[2]->setText(QString::number(vm.LampCurrent[0]));
    Text1[3]->setText(QString::number(vm.AuxCurrent[0]));
    Text1[4]->setText(QStringLiteral("10000"));
    Picture1_Paint();
}

// Clears the chart and draws grey axes in twips: the vertical axis runs from 100 down to H - 700,
// the time axis along H - 700 to W - 150, with 11 ticks each. The Y labels run from 100% at the
// top down to 0. The X labels are tenths of MeasureTime, so MeasureTime 10 gives 0.0, 1.0 ...
// 10.0. DrawPoint maps values onto these same margins.
void CheckHCLForm::Picture1_Paint() {
    PictureBox& p = *Picture1;
    p.Cls();
    p.setScaleMode(vbTwips);
    p.ForeColor = kGrey;
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    p.Line(750, 100, 750, H - 700);
    p.Line(750, H - 700, W - 150, H - 700);
    for (int i = 0; i <= 10; ++i) {
        const double y = i * (H - 800) / 10 + 100;
        p.Line(650, y, 750, y);
        const QString v = i == 0 ? QStringLiteral("100%") : QString::number(100 - 10 * i);
        p.CurrentX = 500 - p.TextWidth(v);
        p.CurrentY = i * (H - 800) / 10;
        p.PrintOn(v);
        const double x = i * (W - 900) / 10 + 750;
        p.Line(x, H - 600, x, H - 700);
        const QString t = Format(i * MeasureTime / 10.0, QStringLiteral("0.0"));
        const double tw = p.TextWidth(t);
        // The last time label moves left by two thirds of its width instead of half, which keeps
        // it inside the right edge.
        p.CurrentX = i == 10 ? x - tw * 2 / 3 : x - tw / 2;
        p.CurrentY = H - 550;
        p.PrintOn(t);
    }
    p.ForeColor = 0;
}

// Index 0 starts a test only if the inputs pass. Index 1 sets StopRequested and calls WakeWaiters,
// so the WaitMs in RunTest can end before the full point spacing.
void CheckHCLForm::Command1_Click(int16_t Index) {
    switch (Index) {
    case 0:
        if (ValidateHCLInputs()) RunTest();
        break;
    case 1: StopRequested = vbTrue; WakeWaiters(); break;
    case 2: SaveClick(); break;
    case 3: OpenClick(); break;
    default: break;
    }
}

// Reads the channel and element from the combo boxes, then checks each numeric box against its
// range in the order of checks. Each value is stored as soon as it passes. The first failing check
// shows its message and returns false, so values checked before it keep their new settings.
bool CheckHCLForm::ValidateHCLInputs() {
    Channel = static_cast<uint8_t>(std::max(0, Combo1[0]->ListIndex()));
    Element = Combo1[1]->Text();
    struct Check {
        int box;           // -1: no input
        int lo, hi;
        const char* text;
    };
    static const Check checks[] = {
        {1, 5, 30, "您输入的测量时间数据要在 5-30 之间，请重新输入。"},
        {0, 200, 500, "您输入的负高压数据要在 200-500 之间，请重新输入。"},
        {2, 0, 200, "您输入的总电流数据要在 0-200 之间，请重新输入。"},
        {3, 0, 100, "您输入的辅阴极电流数据要在 0-100 之间，请重新输入。"},
        {4, 0, 30000, "您输入的最大强度数据要在 0-30000 之间，请重新输入。"},
        {-1, 0, 100, "您输入的测量标尺数据要在 0-100 之间，请重新输入。"},
    };
    for (int i = 0; i < 6; ++i) {
        const Check& c = checks[i];
        // The measuring scale has no box (box -1), so its current MeasureStandard value is checked
        // against 0 to 100 unchanged. A box whose conversion throws counts as out of range.
        int32_t v = MeasureStandard;
        bool ok = true;
        if (c.box >= 0) {
            try {
                v = CLng(Val(Text1[c.box]->Text()));
            } catch (...) {
                ok = false;
            }
        }
        if (!ok || v < c.lo || v > c.hi) {
            MsgBox(QString::fromUtf8(c.text), vbOKOnly | vbInformation, kTitle);
            return false;
        }
        // i follows the order of checks, not the box numbers. Check 0 reads box 1 into
        // MeasureTime, and check 1 reads box 0 into PMT.
        switch (i) {
        case 0: MeasureTime = static_cast<uint8_t>(v); break;
        case 1: PMT = static_cast<int16_t>(v); break;
        case 2: MainCurrent = static_cast<int16_t>(v); break;
        case 3: SubCurrent = static_cast<uint8_t>(v); break;
        case 4: MaxIF = static_cast<int16_t>(v); break;
        default: MeasureStandard = static_cast<uint8_t>(v); break;
        }
    }
    // The element is checked last, after all the numbers have been stored.
    if (Element.isEmpty()) {
        MsgBox(QStringLiteral("请选择要检验的空芯阴极灯所对应的元素名！"), vbOKOnly | vbInformation, kTitle);
        return false;
    }
    return true;
}

// Puts the stored fields back into the inputs, the reverse of ValidateHCLInputs. MeasureStandard
// has no box and is not shown.
void CheckHCLForm::ShowHCLInputs() {
    Combo1[0]->setListIndex(Channel);
    Combo1[1]->setText(Element);
    Text1[0]->setText(QString::number(PMT));
    Text1[1]->setText(QString::number(MeasureTime));
    Text1[2]->setText(QString::number(MainCurrent));
    Text1[3]->setText(QString::number(SubCurrent));
    Text1[4]->setText(QString::number(MaxIF));
}

// One reading of the chosen channel, from the exchange the signal monitor uses.
bool CheckHCLForm::ReadPoint(int32_t& value) {
    // Each exchange copies a reply into vm.ReplyBuf and turns any exception into ReplyFailed, so a
    // link failure makes ReadPoint return false.
    auto exchange = [](uint8_t c, uint8_t p1, int16_t p2) -> ReplyFrame {
        try {
            const ReplyFrame r = SendInstrumentCommand(c, p1, p2);
            if (r) vm.ReplyBuf = *r;
            return r;
        } catch (...) {
            return ReplyFailed;
        }
    };
    const uint8_t id = vm.InstrID;
    // On four-byte instruments, byte 1 names the channel and bytes 2 and 3 hold the value, high
    // byte first. A reply [code, 1, 3, 232] for channel B gives 3 * 256 + 232 = 1000. A high byte
    // of 128 or more is refused, and after 8 replies for other channels the reading fails.
    if (InGroup(id, itgFourByteFrame)) {
        // The replies name the channels in use in turn: ask until the chosen one answers.
        for (int tries = 0; tries < 8; ++tries) {
            const ReplyFrame r = exchange(cmd::Cmd4ReadLampEnergy, 0, 1);
            if (!r) return false;
            if (B(*r, 1) == Channel) {
                value = B(*r, 2) * 256 + B(*r, 3);
                return B(*r, 2) < 128;
            }
        }
        return false;
    }
    if (!InGroup(id, itgThreeByteFrame)) return false;
    // Instruments in the pair-select group are first switched to the C and D pair with 255, 255,
    // or to the A and B pair with 0, 0.
    if (InGroup(id, itgPairSelect)) {
        const bool cd = Channel >= 2;
        if (!exchange(cmd::CmdChannelPair, cd ? 255 : 0, cd ? 255 : 0)) return false;
    }
    // Three-byte instruments answer with two frames: the first for the even channel of the pair,
    // the second for the odd one. The chosen frame must carry the command code and a high byte
    // below 128. Its value is byte 2 * 256 + byte 1, so [code, 232, 3] gives 1000.
    const ReplyFrame first = exchange(cmd::CmdReadLampEnergy, 240, 240);
    if (!first) return false;
    const ReplyFrame second = WaitInstrumentReply(cmd::CmdReadLampEnergy, 1000, vm.CommReadLen);
    if (!second) return false;
    vm.ReplyBuf = *second;
    const QByteArray& f = Channel % 2 == 0 ? *first : *second;
    if (B(f, 0) != cmd::CmdReadLampEnergy || B(f, 2) >= 128) return false;
    value = B(f, 2) * 256 + B(f, 1);
    return true;
}

// Draws the segment from point n - 1 to point n in kTrace, on the axes of Picture1_Paint. x
// spreads MeasureTime * kPointsPerMinute points over W - 900 twips from 750, and y maps 0 to MaxIF
// onto H - 700 up to 100. The first point is a zero-length segment at its own value. MaxIF 0 falls
// back to a scale of 1, so nothing divides by zero.
void CheckHCLForm::DrawPoint(int n, int32_t value, int32_t previous) {
    PictureBox& p = *Picture1;
    p.setScaleMode(vbTwips);
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double total = double(MeasureTime) * kPointsPerMinute;
    const double scale = MaxIF > 0 ? double(MaxIF) : 1.0;
    auto x = [&](int k) { return (W - 900) * (k - 1) / total + 750; };
    auto y = [&](int32_t v) { return H - 700 - (H - 800) * v / scale; };
    const int from = n > 1 ? n - 1 : n;
    p.Line(x(from), y(n > 1 ? previous : value), x(n), y(value), kTrace);
}

// Runs the whole test inside this call. It disables every button but stop, empties the grid, and
// reads points until the planned count, a stop or a failed reading. It then prints statistics and
// re-enables the buttons. The close button stays disabled meanwhile, which closeEvent relies on.
void CheckHCLForm::RunTest() {
    for (int i : {0, 2, 3}) Command1[i]->setEnabled(false);
    CancelButton->setEnabled(false);
    Command1[1]->setEnabled(true);
    StopRequested = 0;
    for (int r = 1; r <= kMaxPoints; ++r) MSFlexGrid1->setTextMatrix(r, 1, QString());
    PointCount = 0;
    Picture1_Paint();

    // The planned count is MeasureTime minutes times kPointsPerMinute, capped at the grid's
    // kMaxPoints rows.
    const int total = std::min<int>(MeasureTime * kPointsPerMinute, kMaxPoints);
    int32_t previous = 0;
    for (int n = 1; n <= total && StopRequested != vbTrue; ++n) {
        // There is no wait before the first point. Later waits of kPointSpacingMs end early when
        // stop is pressed.
        if (n > 1 && WaitMs(kPointSpacingMs, [this] { return StopRequested == vbTrue; }) == WaitEnd::Aborted) break;
        int32_t v = 0;
        // A failed reading ends the test; the points already read stay in the grid and count in
        // the statistics.
        if (!ReadPoint(v)) break;
        MSFlexGrid1->setTextMatrix(n, 1, QString::number(v));
        PointCount = static_cast<int16_t>(n);
        DrawPoint(n, v, previous);
        previous = v;
    }
    ShowStatistics();
    for (int i : {0, 2, 3}) Command1[i]->setEnabled(true);
    CancelButton->setEnabled(true);
    Command1[1]->setEnabled(false);
}

// Mean, highest and lowest point; drift = last point minus first; noise =
// sample standard deviation of the points.
void CheckHCLForm::ShowStatistics() {
    // The statistics are read back from the grid text through Val, covering rows 1 to PointCount.
    // With no points, every value stays 0.
    const int n = PointCount;
    MeanValue = MaxValue = MinValue = DriftValue = NoiseValue = 0;
    if (n > 0) {
        double sum = 0;
        MaxValue = MinValue = Val(MSFlexGrid1->TextMatrix(1, 1));
        for (int r = 1; r <= n; ++r) {
            const double v = Val(MSFlexGrid1->TextMatrix(r, 1));
            sum += v;
            MaxValue = std::max(MaxValue, v);
            MinValue = std::min(MinValue, v);
        }
        MeanValue = sum / n;
        DriftValue = Val(MSFlexGrid1->TextMatrix(n, 1)) - Val(MSFlexGrid1->TextMatrix(1, 1));
        double sq = 0;
        for (int r = 1; r <= n; ++r) {
            const double d = Val(MSFlexGrid1->TextMatrix(r, 1)) - MeanValue;
            sq += d * d;
        }
        // The sample deviation divides by n - 1, and with one point the noise stays 0. Points 10,
        // 12 and 14 give mean 12, drift 4 and noise sqrt(8 / 2) = 2.
        NoiseValue = n > 1 ? std::sqrt(sq / (n - 1)) : 0.0;
    }
    PictureBox& p = *Picture1;
    p.setScaleMode(vbTwips);
    p.ForeColor = 0;
    const QString lines[7] = {
        QStringLiteral("测量通道：") + QChar('A' + Channel),
        QStringLiteral("测量元素：") + Element,
        QStringLiteral("平均值：") + Format(MeanValue, QStringLiteral("0.0")),
        QStringLiteral("最大值：") + Format(MaxValue, QStringLiteral("0")),
        QStringLiteral("最小值：") + Format(MinValue, QStringLiteral("0")),
        QStringLiteral("漂移：") + Format(DriftValue, QStringLiteral("0")),
        QStringLiteral("噪声：") + Format(NoiseValue, QStringLiteral("0.0")),
    };
    // The seven lines are printed at the upper left of the chart, 260 twips apart, on top of the
    // trace.
    for (int i = 0; i < 7; ++i) {
        p.CurrentX = 1000;
        p.CurrentY = 200 + 260 * i;
        p.PrintOn(lines[i]);
    }
}

// Closing goes through closeEvent, which refuses while a test runs.
void CheckHCLForm::CancelButton_Click() { close(); }

// Escape reaches QDialog::reject, and routing it through close() puts it under the same check as
// the close button.
void CheckHCLForm::reject() { close(); }

void CheckHCLForm::closeEvent(QCloseEvent* e) {
    // A running test keeps the dialog open ("关闭" is disabled meanwhile).
    if (!CancelButton->isEnabled()) {
        e->ignore();
        return;
    }
    e->accept();  // hiding ends the modal loop
}
