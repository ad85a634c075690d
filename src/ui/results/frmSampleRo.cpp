/*
 * Sets the sample weight, re-dilution and volume for a range of rows of the sample table and
 * derives each row's coefficient, weight/(dilution*volume). Form_Load fills the boxes from the
 * shared vm arrays at the row in vm.GridRow[0] and presets the range to that one row. The key
 * filters and Text2_Change keep the entries to digits and the range to the spinners' 1..500.
 * Command1_Click writes the arrays and the factor and concentration cells of the main window's
 * sample grid, and saves each row to vm.SampleFilePath. It then shows the current row's
 * coefficient in the main window and unloads. Grid row i maps to array index i-1 throughout.
 */
#include "ui/results/frmSampleRo.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "measure/Calibration.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

// Indices into Text1 and Label1. On screen the boxes run Weight, Volume, Dilution from top to
// bottom, so index order is not screen order; Correction sits at the same height as Rate and is
// hidden.
enum { Weight = 0, Dilution = 1, Volume = 2, Correction = 3, Rate = 4 };

// A message with only an OK button and an empty title; the validation steps of Command1_Click
// return through it.
void Plain(const char* text) { MsgBox(QString::fromUtf8(text), vbOKOnly, QString()); }

} // namespace

frmSampleRo::frmSampleRo() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("frmSampleRo"));
    setWindowTitle(QStringLiteral("样品溶样参数设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("样品参数"), this);
    MoveTw(Frame1, 120, 120, 6600, 2900);
    struct Box { int index; const char* label; int top; };
    const Box boxes[] = {{Weight, "取样量（Weight）：", 350}, {Volume, "溶样体积（Volume）：", 750},
                         {Dilution, "再稀释倍数（Dilution）：", 1150}, {Correction, "修正系数（Correction）：", 1550},
                         {Rate, "自动稀释倍数：", 1550}};
    for (const Box& b : boxes) {
        Label1[b.index] = new QLabel(QString::fromUtf8(b.label), Frame1);
        MoveTw(Label1[b.index], 200, b.top + 40, 2600, 300);
        Text1[b.index] = new VbTextBox(Frame1);
        MoveTw(Text1[b.index], 2800, b.top, 1400, 330);
    }
    // The correction row is built but never shown. The rate box is display only: it is disabled
    // and has no key filter, so its value comes only from vm.AutoXSrate in Form_Load.
    Label1[Correction]->setVisible(false);
    Text1[Correction]->setVisible(false);
    Text1[Rate]->setEnabled(false);
    Label1[4] = new QLabel(QStringLiteral("溶样系数（Coefficient）＝Weight /( Volume * Dilution )"), Frame1);
    MoveTw(Label1[4], 200, 2000, 6300, 300);
    Label1[5] = new QLabel(QStringLiteral("浓度结果（Actual Conc）＝测量浓度（Conc） / 溶样系数（Coefficient）"), Frame1);
    MoveTw(Label1[5], 200, 2400, 6300, 300);

    Frame2 = new QGroupBox(QStringLiteral("范围"), this);
    MoveTw(Frame2, 120, 3150, 6600, 800);
    for (int i = 0; i < 2; ++i) {
        auto* from = new QLabel(QString::fromUtf8(i == 0 ? "从第" : "到第"), Frame2);
        MoveTw(from, 200 + 3200 * i, 370, 500, 300);
        Text2[i] = new VbTextBox(Frame2);
        MoveTw(Text2[i], 700 + 3200 * i, 330, 800, 330);
        UpDown1[i] = new UpDown(Frame2);
        // The range runs 1 to 500, which matches the clamp of array indices to 0..499 in Form_Load
        // and Command1_Click.
        UpDown1[i]->setRange(1, 500);
        UpDown1[i]->setValue(1);
        MoveTw(UpDown1[i], 1500 + 3200 * i, 330, 240, 330);
        auto* unit = new QLabel(QStringLiteral("号样品"), Frame2);
        MoveTw(unit, 1800 + 3200 * i, 370, 800, 300);
        // The lambdas capture the box index so both range boxes share one handler each for keys
        // and changes.
        connect(Text2[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text2_KeyPress(int16_t(i), k); });
        connect(Text2[i], &VbTextBox::Change, this, [this, i] { Text2_Change(int16_t(i)); });
    }
    // Rate is left out because it is disabled and never typed into.
    for (int i : {Weight, Dilution, Volume, Correction})
        connect(Text1[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text1_KeyPress(int16_t(i), k); });

    Command1 = new QPushButton(QStringLiteral("确定"), this);
    MoveTw(Command1, 1500, 4150, 1300, 420);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    MoveTw(Command2, 3900, 4150, 1300, 420);
    Command2->setShortcut(QKeySequence(Qt::Key_Escape));
    // With auto-default off, Enter in a text box presses neither button; the dialog closes only by
    // a click, Esc or the title-bar close.
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    setFixedSize(TwipsToPixels(6900), TwipsToPixels(4800));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmSampleRo::Form_Load()
{
    // vm.GridRow[0] is taken as a 1-based grid row. The array index is one less, clamped so that
    // row 0 still reads index 0.
    const int c = vm.GridRow[0];
    const int r = std::clamp(c - 1, 0, 499);
    // If any of the three values is 0, all three become 1, so the dialog never opens with a zero
    // divisor. Example: weight 0.5, dilution 0 and volume 50 become 1, 1, 1. Only the arrays
    // change here; nothing is saved.
    if (vm.SampleCy[r] == 0 || vm.SampleX[r] == 0 || vm.SampleVolume[r] == 0) {
        vm.SampleCy[r] = 1;
        vm.SampleX[r] = 1;
        vm.SampleVolume[r] = 1;
    }
    Text1[Weight]->setText(Format(vm.SampleCy[r], QStringLiteral("0.00000")));
    Text1[Dilution]->setText(Format(vm.SampleX[r], QStringLiteral("0.00000")));
    Text1[Volume]->setText(Format(vm.SampleVolume[r], QStringLiteral("0.00000")));
    Text1[Rate]->setText(Format(vm.AutoXSrate[r], QStringLiteral("0")));
    // Both ends of the range start at the current row, so confirming without edits touches only
    // that row.
    for (int i = 0; i < 2; ++i) {
        Text2[i]->setText(QString::number(c));
        UpDown1[i]->setValue(c);
    }
}

void frmSampleRo::Text1_KeyPress(int16_t, int16_t& KeyAscii)
{
    // Digits, backspace (8) and '.' pass. Any other key is swallowed by zeroing KeyAscii, and a
    // beep sounds.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == '.') return;
    KeyAscii = 0;
    Beep();
}

void frmSampleRo::Text2_KeyPress(int16_t, int16_t& KeyAscii)
{
    // Row numbers take no decimal point.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}

// Clamps the typed row to the spinner's range and copies it into the spinner. Typing 650 with Max
// 500 rewrites the text to 500. An empty box or 0 reads as 0 and becomes 1. The comparison with
// Min's text keeps a box that already shows the minimum from being rewritten.
void frmSampleRo::Text2_Change(int16_t Index)
{
    UpDown& spin = *UpDown1[Index];
    const double v = Val(Text2[Index]->Text());
    if (v > spin.Max) Text2[Index]->setText(QString::number(spin.Max));
    else if (v <= spin.Min && Text2[Index]->Text() != QString::number(spin.Min))
        Text2[Index]->setText(QString::number(spin.Min));
    // Val is read again because the text may just have been replaced.
    spin.setValue(int(Val(Text2[Index]->Text())));
}

void frmSampleRo::Command1_Click()
{
    // Nothing is done while the main window refuses writes to a protected file.
    if (frmMain::Get().RefuseProtectedFileWrite()) return;
    if (Text1[Weight]->Text().isEmpty()) return Plain("取样量不能为空！");
    if (Text1[Dilution]->Text().isEmpty()) return Plain("再稀释倍数不能为空！");
    if (Text1[Volume]->Text().isEmpty()) return Plain("溶样体积不能为空！");
    const float weight = float(Val(Text1[Weight]->Text()));
    const float dilution = float(Val(Text1[Dilution]->Text()));
    const float volume = float(Val(Text1[Volume]->Text()));
    // A zero weight would divide every concentration by a coefficient of 0.
    if (weight <= 0) return Plain("取样量不能为0，请重新输入！");

    frmMain& m = frmMain::Get();
    FlexGrid& g = *m.MSFlexGrid1[gkSamples];
    // The range is used as typed. When first is greater than last the loop does nothing and only
    // the closing steps run.
    const int first = int(Val(Text2[0]->Text()));
    const int last = int(Val(Text2[1]->Text()));
    for (int i = first; i <= last; ++i) {
        // Rows past the grid's last row end the loop, so a range up to 500 only touches rows that
        // exist.
        if (i > g.Rows() - 1) break;
        // Rows without a sample ID are skipped and keep their values.
        if (g.TextMatrix(i, SampleCol::ID).isEmpty()) continue;
        // This check sits inside the loop, so it is reached only once a row with an ID is found.
        // Dilution and volume are the same for every row, so it fires at that first row, before
        // anything has changed.
        if (dilution * volume == 0) return Plain("请正确输入样品再稀释倍数和溶样体积两项！");
        const int r = i - 1;
        vm.SampleCy[r] = weight;
        vm.SampleX[r] = dilution;
        vm.SampleVolume[r] = volume;
        // Example: weight 0.5, dilution 10 and volume 50 give 0.5/(10*50) = 0.001.
        vm.SampleCoef[r] = weight / (dilution * volume);
        // The factor cell shows the weight over dilution*volume*rate. With the numbers above and a
        // rate of 2 it reads 0.5000/1000.000.
        g.setTextMatrix(i, SampleCol::Factor,
                        Format(weight, QStringLiteral("0.0000")) + "/"
                            + Format(dilution * volume * vm.AutoXSrate[r], QStringLiteral("0.000")));
        // The row's concentrations follow its new coefficient before anything
        // is written: when the file refuses the row, the window and the
        // arrays still agree with each other (a copy saved elsewhere keeps it).
        for (int ch = 0; ch < 4; ++ch) {
            // Only channels that are switched on and have an intensity cell are recomputed; other
            // concentration cells keep their text.
            if (vm.ChannelOn[ch] != vbTrue) continue;
            const QString cell = g.TextMatrix(i, SampleCol::Intensity(ch));
            if (cell.isEmpty()) continue;
            float conc = 0;
            // A non-positive intensity leaves the concentration at 0. Otherwise the curve
            // concentration is divided by coefficient/rate, that is multiplied by
            // rate/coefficient, then converted from the standard unit to the row's unit. Example:
            // 2 with coefficient 0.001 and rate 1 becomes 2000 before the unit factor.
            if (Val(cell) > 0) {
                conc = ConcFromIntensity(vm.SampleIF[ch][r], uint8_t(ch));
                conc = conc / (vm.SampleCoef[r] / vm.AutoXSrate[r]);
                conc = conc * UnitFactor(vm.StdUnit, vm.SampleUnit[r]);
            }
            g.setTextMatrix(i, SampleCol::Conc(ch), Format(conc, QStringLiteral("0.000000")));
            vm.SampleConc[ch][r] = conc;
        }
        // Each row is saved as soon as it is done. A failure stops at that row with a message
        // naming the file; earlier rows stay saved and the dialog stays open.
        try {
            SaveSamplePara(vm.SampleFilePath, int16_t(r));
            SaveSamplesMeasure(vm.SampleFilePath, int16_t(r));
        } catch (const std::exception&) {
            MsgBox(QStringLiteral("样品参数没有保存到样品文件：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
                   vbExclamation, QStringLiteral("操作提示"));
            return;
        }
    }
    // The main window gets the current row's coefficient divided by its rate, for example 0.001/2
    // shown as 0.000500. That box and the main window's button are then hidden.
    const int r = std::clamp(vm.GridRow[0] - 1, 0, 499);
    m.Text9->setText(Format(vm.SampleCoef[r] / vm.AutoXSrate[r], QStringLiteral("0.000000")));
    m.Text9->setVisible(false);
    m.Command1->setVisible(false);
    Unload();
}

// Cancel unloads without writing. Any reset to 1 made by Form_Load stays in the arrays.
void frmSampleRo::Command2_Click() { Unload(); }
