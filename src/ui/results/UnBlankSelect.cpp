/*
 * A dialog that lists the ten sample blanks with their intensities for each channel in use, plus
 * an eleventh row for the mean of the parallel blanks. Form_Load fills the grid from vm.BlankID
 * and vm.BlankIF. It ticks the box whose three-decimal intensity matches the blank cell of the
 * current row in the main sample grid, or else the mean row. Check1_Click keeps one box ticked at
 * a time. OK copies the chosen row's intensities into vm.SampleBlankIF and sets BlankChosen to -1,
 * while cancel and closing leave it at 0. close_ clears the static preselection flag.
 */
#include "ui/results/UnBlankSelect.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

constexpr int kBlankRows = 10;
// Index of the check box for the mean row, which is grid row 11.
constexpr int kMeanBox = 10;
constexpr int kGridLeftTw = 600;
constexpr int kGridTopTw = 420;
// One grid row height in twips, shared by the grid rows and the check boxes beside them.
constexpr int kRowTw = 300;

// A channel counts only when it is below ChannelCount and switched on.
bool ChannelInUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// Values are compared as these three-decimal strings, not as floats.
QString Three(float v) { return Format(double(v), QStringLiteral("0.000")); }

} // namespace

UnBlankSelect::UnBlankSelect() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("UnBlankSelect"));
    setWindowTitle(QStringLiteral("空白选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("选择"), this);
    MoveTw(Label1, 100, 120, 500, 280);
    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setRows(12);
    MSFlexGrid1->setCols(6);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    // 12 rows: the header, ten blanks and the mean row.
    for (int r = 0; r < 12; ++r) MSFlexGrid1->setRowHeight(r, kRowTw);
    MoveTw(MSFlexGrid1, kGridLeftTw, kGridTopTw, 7300, 12 * kRowTw + 80);
    for (int i = 0; i < 11; ++i) {
        Check1[i] = new VbCheckBox(QString(), this);
        // Box i sits beside grid row i+1, placed with the same row height.
        MoveTw(Check1[i], 250, kGridTopTw + (i + 1) * kRowTw + 20, 300, 260);
        connect(Check1[i], &VbCheckBox::Click, this, [this, i] { Check1_Click(int16_t(i)); });
    }
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    MoveTw(Command1, 2200, kGridTopTw + 12 * kRowTw + 250, 1300, 420);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    MoveTw(Command2, 4400, kGridTopTw + 12 * kRowTw + 250, 1300, 420);
    Command2->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    setFixedSize(TwipsToPixels(8100), TwipsToPixels(kGridTopTw + 12 * kRowTw + 900));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void UnBlankSelect::Form_Load()
{
    // The answer stays 0 unless OK is pressed.
    vm.BlankChosen = 0;
    FlexGrid& g = *MSFlexGrid1;
    g.setTextMatrix(0, 0, QStringLiteral("序号"));
    g.setColWidth(0, 800);
    g.setTextMatrix(0, 1, QStringLiteral("空白名称"));
    g.setColWidth(1, 1500);
    for (int ch = 0; ch < 4; ++ch) {
        const bool on = ChannelInUse(ch);
        g.setTextMatrix(0, 2 + ch, on ? ChannelLetter(ch) + QStringLiteral(":强度") : QString());
        // Width 0 hides the columns of channels not in use.
        g.setColWidth(2 + ch, on ? 1200 : 0);
    }
    for (int c = 0; c < 6; ++c) g.setFixedAlignment(c, FlexGrid::flexAlignCenterCenter);

    const FlexGrid& samples = *frmMain::Get().MSFlexGrid1[gkSamples];
    const int sampleRow = vm.GridRow[0];
    auto sampleBlank = [&](int ch) {
        // A sample row outside the main grid gives an empty string, which never equals a formatted
        // value, so nothing is ticked.
        return sampleRow >= 0 && sampleRow < samples.Rows() ? samples.TextMatrix(sampleRow, SampleCol::Blank(ch))
                                                            : QString();
    };

    float sum[4] = {};
    int count[4] = {};
    bool parallel = false, matched = false;
    Check1[kMeanBox]->setVisible(false);
    for (int i = 1; i <= kBlankRows; ++i) {
        const QString& name = vm.BlankID[i - 1];
        const bool defined = !name.isEmpty();
        const bool isParallel = name.startsWith(QStringLiteral("平行"));
        g.setTextMatrix(i, 0, QString::number(i));
        g.setTextMatrix(i, 1, name);
        // Parallel blanks get no box of their own; they can be chosen only through the mean row.
        Check1[i - 1]->setVisible(!isParallel);
        if (isParallel) {
            parallel = true;
            Check1[kMeanBox]->setVisible(true);
            g.setTextMatrix(11, 0, QStringLiteral("11"));
            g.setTextMatrix(11, 1, QStringLiteral("平行空白平均值"));
        }
        for (int ch = 0; ch < 4; ++ch) {
            if (!ChannelInUse(ch)) continue;
            const float v = vm.BlankIF[ch][i - 1];
            if (defined) g.setTextMatrix(i, 2 + ch, Three(v));
            if (isParallel) {
                sum[ch] += v;
                ++count[ch];
            }
            // Example: a sample blank cell "0.123" and a BlankIF of 0.1234 both format to "0.123",
            // so that blank's box is ticked.
            if (sampleBlank(ch) == Three(v)) {
                Check1[i - 1]->setValue(1);
                matched = true;
            }
        }
    }
    if (parallel) {
        for (int ch = 0; ch < 4; ++ch) {
            if (!ChannelInUse(ch) || count[ch] == 0) continue;
            // Example: parallel intensities 0.100 and 0.104 give a mean of "0.102" for that
            // channel.
            const QString mean = Three(sum[ch] / float(count[ch]));
            g.setTextMatrix(11, 2 + ch, mean);
            // The mean is ticked by matching only when no single blank matched.
            if (!matched && sampleBlank(ch) == mean) Check1[kMeanBox]->setValue(1);
        }
        // The preselection ticks the mean whether or not it matches the sample's blank.
        if (preselectMean_) Check1[kMeanBox]->setValue(1);
    }
}

void UnBlankSelect::Check1_Click(int16_t Index)
{
    // Only ticking a box acts; unticking one leaves the others as they are.
    if (Check1[Index]->Value() != 1) return;
    for (int i = 0; i < 11; ++i)
        if (i != Index) Check1[i]->setValue(0);
}

void UnBlankSelect::Command1_Click()
{
    for (int i = 0; i < 11; ++i)
        if (Check1[i]->Value() == 1) vm.BlankChoice = int16_t(i);
    for (int ch = 0; ch < 4; ++ch)
        if (ChannelInUse(ch))
            vm.SampleBlankIF[ch] = float(Val(MSFlexGrid1->TextMatrix(vm.BlankChoice + 1, 2 + ch)));
    vm.BlankChosen = -1;
    close_();
}

void UnBlankSelect::Command2_Click()
{
    vm.BlankChosen = 0;
    close_();
}

void UnBlankSelect::close_()
{
    // Clearing the flag here limits a preselection to a single showing.
    preselectMean_ = false;
    Unload();
}

void UnBlankSelect::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Closing through the frame also clears the preselection and leaves BlankChosen at 0.
    close_();
}

void UnBlankSelect::ShowModal()
{
    // A list built earlier may show blanks since measured again.
    Unload();
    FormInstance<UnBlankSelect>::ShowModal();
}
