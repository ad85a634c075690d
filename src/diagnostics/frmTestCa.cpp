/*
 * Computes drift and noise, in percent, for each channel that is on, from the first N rows of the
 * main window's instrument-test grid. Command1_Click checks N, reads each channel's column, stores
 * the results in vm.DriftPct and vm.NoisePct and shows them. Form_Load shows the stored values, so
 * the dialog opens with the last results. The key filter keeps Text1 to digits.
 */
#include "diagnostics/frmTestCa.h"

#include <cmath>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
constexpr int kTestGrid = 4;    // the instrument-test grid of the main window
// Largest N accepted; Text1 takes at most three digits, so 501..999 reach the range check.
constexpr int kMaxReadings = 500;

QLabel* Lbl(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    MoveTw(l, left, top, width, height);
    return l;
}
void Colour(QLabel* l, int32_t bgr, double size) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(size);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(BgrColor(bgr).name()));
}
}  // namespace

frmTestCa::frmTestCa()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmTestCa");
    setWindowTitle(QStringLiteral("漂移量和噪声计算："));
    setModal(true);
    // The size is given in twips and converted; the height loses a further 30 pixels.
    setFixedSize(TwipsToPixels(5295), TwipsToPixels(3810) - 30);

    Label1 = Lbl(this, QStringLiteral("输入测量样品数量："), 240, 200, 1700, 255);
    Text1 = new VbTextBox(this);
    Text1->setMaxLength(3);
    MoveTw(Text1, 1920, 120, 1215, 375);
    Text1->setText(QStringLiteral("60"));
    Command1 = new QPushButton(QStringLiteral("计  算"), this);
    MoveTw(Command1, 3240, 120, 1095, 375);
    Frame1 = new QGroupBox(QStringLiteral("结果显示："), this);
    MoveTw(Frame1, 240, 720, 4815, 2895);
    Label3 = Lbl(Frame1, QStringLiteral("漂移(%)"), 1440, 360, 1000, 255);
    Label4 = Lbl(Frame1, QStringLiteral("噪声(%)"), 3240, 360, 1000, 255);
    Colour(Label3, 0x000000C0, 10.5);
    Colour(Label4, 0x00C00000, 10.5);
    static const char* rows[4] = {"A道：", "B道：", "C道：", "D道："};
    for (int ch = 0; ch < 4; ++ch) {
        // Rows are 480 twips apart; drift labels sit at index ch and noise labels at ch + 4, under
        // their headers.
        const int top = 840 + 480 * ch;
        Label2[ch] = Lbl(Frame1, QString::fromUtf8(rows[ch]), 240, top, 900, 255);
        Label5[ch] = Lbl(Frame1, QStringLiteral("00.000"), 1320, top, 1455, 300);
        Label5[ch + 4] = Lbl(Frame1, QStringLiteral("00.000"), 3120, top, 1455, 300);
        Colour(Label5[ch], 0x000000C0, 14.25);
        Colour(Label5[ch + 4], 0x00C00000, 14.25);
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
}

void frmTestCa::Form_Load() {
    for (int ch = 0; ch < 4; ++ch) {
        const bool on = vm.ChannelOn[ch] == vbTrue;
        Label2[ch]->setVisible(on);
        Label5[ch]->setVisible(on);
        Label5[ch + 4]->setVisible(on);
        if (on) {
            Label5[ch]->setText(Format(vm.DriftPct[ch], QStringLiteral("0.000")));
            Label5[ch + 4]->setText(Format(vm.NoisePct[ch], QStringLiteral("0.000")));
        }
    }
}

void frmTestCa::Text1_KeyPress(int16_t& KeyAscii) {
    // Digits, backspace (8) and escape (27) pass; setting any other key to 0 drops it.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == 27) return;
    KeyAscii = 0;
}

void frmTestCa::Command1_Click() {
    const double typed = Val(Text1->Text());
    int16_t n = 0;
    try {
        n = CInt(typed);
    } catch (...) {
        // A value too large for CInt becomes 501, which passes the lower check and is refused by
        // the upper one.
        n = kMaxReadings + 1;  // beyond any count: refused below
    }
    if (n < 1) {
        MsgBox(QStringLiteral("样品数量不能小于1！"));
        return;
    }
    // The typed value, not the converted count, is compared: e.g. 600 is refused and the box is
    // reset to 500.
    if (typed > kMaxReadings) {
        MsgBox(QStringLiteral("输入测量样品数量最大不能超过500！"));
        Text1->setText(QStringLiteral("500"));
        return;
    }
    FlexGrid* grid = frmMain::Get().MSFlexGrid1[kTestGrid];
    for (int ch = 0; ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue) continue;
        // Channels 0..3 read grid columns 3, 5, 7, 9.
        const int col = 3 + 2 * ch;
        // Only measured readings count: every row 1..N must hold one.
        bool complete = n < grid->Rows();
        for (int r = 1; complete && r <= n; ++r)
            if (grid->TextMatrix(r, col).isEmpty()) complete = false;
        if (!complete) {
            MsgBox(QStringLiteral("请先至少连续测量") + QString::number(n) + QStringLiteral("个样品，再计算漂移量！"));
            return;
        }
        const float first = static_cast<float>(Val(grid->TextMatrix(1, col)));
        const float last = static_cast<float>(Val(grid->TextMatrix(n, col)));
        if (first == 0) {
            MsgBox(QStringLiteral("计算漂移量，第一次测量强度不能为0！"));
            return;
        }
        // Drift is |last - first| / first, e.g. first 1000 and last 1020 give 0.02, shown as
        // 2.000.
        const float d = std::fabs(last - first) / first;
        vm.DriftPct[ch] = d * 100;
        Label5[ch]->setText(Format(d * 100, QStringLiteral("0.000")));
        float m = 0;
        // Noise is the largest step between neighbouring rows over the first reading: steps 5, 12
        // and 3 with first 1000 give 1.200. With n = 1 there is no step and noise is 0.
        for (int r = 1; r < n; ++r) {
            const double s = std::fabs(Val(grid->TextMatrix(r + 1, col)) - Val(grid->TextMatrix(r, col)));
            if (s > m) m = static_cast<float>(s);
        }
        vm.NoisePct[ch] = m / first * 100;
        Label5[ch + 4]->setText(Format(vm.NoisePct[ch], QStringLiteral("0.000")));
    }
}
