/*
 * Turns the selected row of the main sample grid into a numbered series. That row keeps its
 * parameters and is renamed ID-1. The next N-1 rows become ID-2 to ID-N, each with the source's
 * coefficient, dilution, volume, unit and replicate count, plus a tray position of its own. N is
 * typed in Text1 and checked against the selected row and the row limit. Each row is written to
 * the sample file as soon as it is built, and the dialog unloads after the series or at the first
 * failed save.
 */
#include "ui/results/frmAutoID.h"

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

namespace {
// Highest grid row a series may reach.
constexpr int kMaxRows = 500;
}

frmAutoID::frmAutoID() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("frmAutoID"));
    setWindowTitle(QStringLiteral("样品批量输入"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Label1 = new QLabel(QStringLiteral("请输入批量样品的个数："), this);
    MoveTw(Label1, 240, 300, 2400, 300);
    Text1 = new VbTextBox(this);
    Text1->setMaxLength(3);
    MoveTw(Text1, 2640, 260, 800, 330);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setDefault(true);
    MoveTw(Command1, 1300, 900, 1200, 420);
    setFixedSize(TwipsToPixels(3800), TwipsToPixels(1600));
    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmAutoID::Text1_KeyPress(int16_t& KeyAscii)
{
    // Digits and Backspace (8) pass; Text1 holds at most three digits, so anything up to 999
    // reaches the range check in Command1_Click.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    if (KeyAscii == 13) return;  // the default button takes Enter
    KeyAscii = 0;
    Beep();
}

void frmAutoID::Command1_Click()
{
    if (frmMain::Get().RefuseProtectedFileWrite()) return;
    frmMain& m = frmMain::Get();
    FlexGrid& g = *m.MSFlexGrid1[gkSamples];
    // c is the selected grid row (row 0 is the header), so the source sample sits at index c - 1.
    const int c = g.Row();
    const double n = Val(Text1->Text());
    // Example: c = 498 with n = 4 would end at row 501 and is refused; c = 497 ends at row 500 and
    // is accepted.
    if (n < 1 || n > kMaxRows || c + n - 1 > kMaxRows || c < 1) {
        MsgBox(QStringLiteral("您输入的个数不正确！"), vbOKOnly, QString());
        return;
    }
    const int count = int(n);
    // The grid holds rows c to c+count-1 plus the header: c = 3 and count = 4 give 7 rows, the
    // last being row 6.
    g.setRows(c + count);
    const int src = c - 1;
    const QString base = vm.SampleID[src];
    // The coefficient passes through its six-decimal text, so the copies store exactly the value
    // the grid shows.
    const QString coefText = Format(double(vm.SampleCoef[src]), QStringLiteral("0.000000"));
    for (int e = 1; e <= count; ++e) {
        const int i = c + e - 1;
        const int r = i - 1;
        // The first row is only renamed; its position and other parameters stay as they were.
        if (e == 1) {
            vm.SampleID[r] = base + QStringLiteral("-1");
            g.setTextMatrix(i, SampleCol::ID, vm.SampleID[r]);
            m.Text9->setText(vm.SampleID[r]);
            m.Text9->setVisible(false);
        } else {
            vm.SampleID[r] = base + "-" + QString::number(e);
            g.setTextMatrix(i, SampleCol::Number, QString::number(i));
            g.setTextMatrix(i, SampleCol::ID, vm.SampleID[r]);
            // Position counts from SamplerPos[5] by grid row and wraps into 1..TrayPositions. With
            // SamplerPos[5] = 10 and 60 tray positions, row 51 gets 60 and row 52 gets 61 % 60 =
            // 1. An exact multiple maps to TrayPositions, not 0.
            int p = vm.SamplerPos[5] + i - 1;
            if (p > vm.TrayPositions) {
                p %= vm.TrayPositions;
                if (p == 0) p = vm.TrayPositions;
            }
            vm.SamplePo[r] = int16_t(p);
            g.setTextMatrix(i, SampleCol::Position, QString::number(p));
            g.setTextMatrix(i, SampleCol::Factor, coefText);
            vm.SampleCoef[r] = float(Val(coefText));
            vm.SampleCy[r] = vm.SampleCy[src];
            vm.SampleX[r] = vm.SampleX[src];
            vm.SampleVolume[r] = vm.SampleVolume[src];
            vm.SampleUnit[r] = vm.SampleUnit[src];
            g.setTextMatrix(i, SampleCol::Unit, vm.UnitText[vm.SampleUnit[src]]);
            vm.RepeatCount[r] = vm.RepeatCount[src];
            g.setTextMatrix(i, SampleCol::Repeats, QString::number(vm.RepeatCount[src]));
            // Every replicate of a copy sits at the copy's own position.
            for (int j = 1; j <= vm.RepeatCount[src]; ++j) vm.RepeatPos[r][j - 1] = int16_t(p);
        }
        if (vm.SampleID[r].isEmpty()) continue;
        try {
            // Rows are saved one by one, so rows saved before a failure stay in the file.
            SaveSamplePara(vm.SampleFilePath, int16_t(r));
        } catch (const std::exception&) {
            MsgBox(QStringLiteral("样品参数没有保存到样品文件：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
                   vbExclamation, QStringLiteral("操作提示"));
            // The series stops at this row. The dialog closes: a second
            // "确定" would number the renamed row again ("-1-1").
            break;
        }
    }
    Unload();
}

// The main form's menu command opens the dialog modally.
void frmMain::menuAutoID_Click() { frmAutoID::ShowModal(); }
