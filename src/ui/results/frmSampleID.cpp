/*
 * Fills a block of sample rows in the main grid and the vm tables from one set of entries: start
 * row, count, a name that can be auto-numbered with zero padding, start position, replicates, unit
 * and a weight/volume coefficient. The first five boxes are paired with spin controls.
 * Text4_Change clamps them and keeps them in step, with ruling_ guarding against re-entry.
 * Form_Load proposes values that continue after the samples already named. Command1_Click
 * validates with checkEntries, grows the grid and fills and saves row by row. It stops at a
 * position past the tray or at a failed save.
 */
#include "ui/results/frmSampleID.h"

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

// Row limit of the sample tables; ID lookups here stay within indices 0 to 499.
constexpr int kMaxRows = 500;
constexpr int kDesignPositionMax = 129;

// Indices into Text4; the first five (Count to Position) also index UpDown2 and kSpins.
enum Box { Count = 0, StartNo = 1, Width = 2, Replicates = 3, Position = 4, Weight = 5, Volume = 6, StartRow = 7 };

struct SpinDesign { int value, min, max; };
// Start value, minimum and maximum of each spin in Box order; the Position range is replaced by
// 0..TrayPositions in Form_Load.
constexpr SpinDesign kSpins[5] = {{1, 1, 500}, {1, 0, 500}, {1, 1, 10}, {1, 1, 50}, {0, 0, kDesignPositionMax}};

void Plain(const char* text) { MsgBox(QString::fromUtf8(text), vbOKOnly, QString()); }

QString Numbered(const QString& name, double number, int width)
{
    // Uses the whole part, zero-padded to width and never cut: name "S", 7 and width 3 give
    // "S007"; 1234 with width 3 gives "S1234".
    return name + QStringLiteral("%1").arg(qlonglong(number), width, 10, QLatin1Char('0'));
}

// Rows first..last (1-based) that already hold a sample ID, as "3、4".
QString NamedRows(int first, int last)
{
    QStringList rows;
    // The loop stops at row 500 so an over-long range cannot index past the table.
    for (int r = first; r <= last && r <= kMaxRows; ++r)
        if (!vm.SampleID[r - 1].isEmpty()) rows << QString::number(r);
    return rows.join(QStringLiteral("、"));
}

} // namespace

frmSampleID::frmSampleID() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("frmSampleID"));
    setWindowTitle(QStringLiteral("样品参数设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Each entry puts a label and, unless box is -1, its text box 1100 twips to the right; the
    // name and unit entries use Text3 and Combo1 instead.
    struct Place { int box; const char* label; int left, top; const char* text; };
    const Place places[] = {
        {StartRow, "起始行：", 200, 200, "1"},   {Count, "样品个数：", 3000, 200, "1"},
        {-1, "样品名称：", 200, 750, ""},        {StartNo, "起始编号：", 200, 1300, "1"},
        {Width, "宽度：", 3000, 1300, "1"},      {-1, "样品单位：", 200, 1850, ""},
        {Position, "位置：", 3000, 1850, "1"},   {Replicates, "重复次数：", 200, 2400, "1"},
        {Weight, "溶样系数：", 200, 2950, "1.0000"},
    };
    for (const Place& p : places) {
        auto* label = new QLabel(QString::fromUtf8(p.label), this);
        MoveTw(label, p.left, p.top + 40, 1100, 300);
        if (p.box < 0) continue;
        Text4[p.box] = new VbTextBox(this);
        Text4[p.box]->setText(QString::fromUtf8(p.text));
        MoveTw(Text4[p.box], p.left + 1100, p.top, p.box == Weight ? 1000 : 1100, 330);
    }
    Text3 = new VbTextBox(this);
    MoveTw(Text3, 1300, 750, 3900, 330);
    Combo1 = new VbComboBox(this);
    MoveTw(Combo1, 1300, 1850, 1400, 330);
    Label1 = new QLabel(QStringLiteral("/"), this);
    MoveTw(Label1, 2350, 2990, 200, 300);
    // The volume box follows the "/" on the weight line, so the pair reads as weight/volume.
    Text4[Volume] = new VbTextBox(this);
    Text4[Volume]->setText(QStringLiteral("1.0000"));
    MoveTw(Text4[Volume], 2550, 2950, 1000, 330);
    for (int i = 0; i < 5; ++i) {
        const int box = i;
        UpDown2[i] = new UpDown(this);
        UpDown2[i]->setRange(kSpins[i].min, kSpins[i].max);
        UpDown2[i]->setValue(kSpins[i].value);
        // Each spin is placed against its box's pixel geometry, so the boxes must already be
        // positioned.
        const QRect r = Text4[box]->geometry();
        UpDown2[i]->setGeometry(r.right() + 1, r.top(), TwipsToPixels(240), r.height());
        connect(UpDown2[i], &UpDown::Change, this, [this, i] { UpDown2_Change(int16_t(i)); });
    }
    Check1[0] = new VbCheckBox(QStringLiteral("自动编号"), this);
    Check1[0]->setValue(1);
    MoveTw(Check1[0], 5550, 1340, 1200, 300);
    Check1[1] = new VbCheckBox(QStringLiteral("顺序排列"), this);
    Check1[1]->setValue(1);
    Check1[1]->setEnabled(false);
    MoveTw(Check1[1], 5550, 1890, 1200, 300);
    Command1 = new QPushButton(QStringLiteral("确定(&E)"), this);
    MoveTw(Command1, 1300, 3600, 1400, 450);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    MoveTw(Command2, 3900, 3600, 1400, 450);
    // Escape presses "取消".
    Command2->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    setFixedSize(TwipsToPixels(6900), TwipsToPixels(4400));

    // All eight boxes exist by now; they share one key filter and one change handler.
    for (int i = 0; i < 8; ++i) {
        connect(Text4[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text4_KeyPress(int16_t(i), k); });
        connect(Text4[i], &VbTextBox::Change, this, [this, i] { Text4_Change(int16_t(i)); });
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmSampleID::Form_Load()
{
    // Nine unit names fill the list and the first is preselected.
    for (int u = 0; u < 9; ++u) Combo1->AddItem(vm.UnitText[u]);
    Combo1->setListIndex(0);

    FlexGrid& g = *frmMain::Get().MSFlexGrid1[gkSamples];
    // The selected row is kept inside the grid; an empty position cell there gets SamplerPos[5].
    if (vm.GridRow[0] > g.Rows() - 1) vm.GridRow[0] = int16_t(g.Rows() - 1);
    if (g.TextMatrix(vm.GridRow[0], SampleCol::Position).isEmpty())
        g.setTextMatrix(vm.GridRow[0], SampleCol::Position, QString::number(vm.SamplerPos[5]));

    // Defaults continue after the named samples: with 12 IDs set and SamplerPos[5] = 1, start row
    // and start number become 13 and position 13. A position past the tray restarts at 1. IDs are
    // counted anywhere in the table.
    int named = 0;
    for (int i = 0; i < kMaxRows; ++i)
        if (!vm.SampleID[i].isEmpty()) ++named;
    Text4[StartNo]->setText(QString::number(named + 1));
    Text4[StartRow]->setText(QString::number(named + 1));
    Text4[Position]->setText(QString::number(named + vm.SamplerPos[5]));
    Text3->setText(vm.LastBatchName);
    if (Val(Text4[Position]->Text()) > vm.TrayPositions) Text4[Position]->setText(QStringLiteral("1"));
    UpDown2[Position]->setRange(0, vm.TrayPositions);
    UpDown2[Position]->setValue(int(Val(Text4[Position]->Text())));
}

void frmSampleID::Text4_KeyPress(int16_t, int16_t& KeyAscii)
{
    // Digits, Backspace and '.' pass, so the coefficient boxes can take decimals.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == '.') return;
    KeyAscii = 0;
    Beep();
}

void frmSampleID::Text4_Change(int16_t)
{
    // ruling_ stops the setText calls below from re-entering through Change and keeps
    // UpDown2_Change from writing the spin values back.
    if (ruling_) return;
    ruling_ = true;
    // Any edit re-clamps all five spin boxes to their ranges, e.g. Width "15" becomes "10";
    // StartRow, Weight and Volume are left to checkEntries.
    for (int i = 0; i <= 4; ++i) {
        UpDown& spin = *UpDown2[i];
        const double v = Val(Text4[i]->Text());
        if (v > spin.Max) Text4[i]->setText(QString::number(spin.Max));
        if (v < spin.Min) Text4[i]->setText(QString::number(spin.Min));
        // The spin takes the clamped text rounded to a whole number.
        spin.setValue(int(std::lround(Val(Text4[i]->Text()))));
    }
    ruling_ = false;
}

void frmSampleID::UpDown2_Change(int16_t Index)
{
    if (ruling_) return;
    // A spin arrow writes its value into the box, whose Change then runs the clamp.
    Text4[Index]->setText(QString::number(UpDown2[Index]->Value()));
}

bool frmSampleID::checkEntries()
{
    const double startRow = Val(Text4[StartRow]->Text());
    // Each failed check shows one message and refuses the batch; an out-of-range start row is also
    // reset to the nearest bound.
    if (startRow > kMaxRows) {
        Plain("样品起始行最大值不能超过500！");
        Text4[StartRow]->setText(QStringLiteral("500"));
        return false;
    }
    if (Text4[StartRow]->Text().isEmpty()) {
        Plain("样品起始行不能为空！");
        return false;
    }
    if (startRow < 1) {
        Plain("样品起始行输入最小值为1！");
        Text4[StartRow]->setText(QStringLiteral("1"));
        return false;
    }
    // Example: start row 450 with 51 samples sums to 501 and is refused.
    if (startRow + Val(Text4[Count]->Text()) > kMaxRows) {
        Plain("样品起始行+样品个数最大值不能超过500！");
        return false;
    }
    if (Text3->Text().isEmpty()) {
        Plain("输入的样品名称不能为空！");
        return false;
    }
    if (Text4[Weight]->Text().isEmpty() || Text4[Volume]->Text().isEmpty()) {
        Plain("输入的溶样系数不能为空！");
        return false;
    }
    // Both parts must be positive because the coefficient divides weight by volume.
    if (Val(Text4[Weight]->Text()) <= 0 || Val(Text4[Volume]->Text()) <= 0) {
        Plain("输入的溶样系数不正确！");
        return false;
    }
    return true;
}

void frmSampleID::Command1_Click()
{
    if (frmMain::Get().RefuseProtectedFileWrite()) return;
    if (!checkEntries()) return;
    const int startRow = int(Val(Text4[StartRow]->Text()));
    const int count = int(Val(Text4[Count]->Text()));
    const QString name = Text3->Text();
    const double startNo = Val(Text4[StartNo]->Text());  // empty: numbers from 0
    const int width = int(Val(Text4[Width]->Text()));
    const int startPos = int(Val(Text4[Position]->Text()));
    // The replicate count fits uint8_t because Text4_Change caps it at the spin's maximum of 50.
    const uint8_t replicates = uint8_t(Val(Text4[Replicates]->Text()));
    const float weight = float(Val(Text4[Weight]->Text()));
    const float volume = float(Val(Text4[Volume]->Text()));
    // With no unit selected, unit 0 is used.
    const int unit = std::max(0, Combo1->ListIndex());

    frmMain& m = frmMain::Get();
    FlexGrid& g = *m.MSFlexGrid1[gkSamples];
    // While row 1 has no ID, the batch starts at row 1 whatever start row was typed.
    const int first = g.TextMatrix(1, SampleCol::ID).isEmpty() ? 1 : startRow;
    if (first != startRow) {
        // Filling from row 1 instead of the start row must not silently
        // write over samples already named.
        const QString named = NamedRows(first, first + count - 1);
        if (!named.isEmpty()
            && MsgBox(QStringLiteral("第1行没有样品名称，这批样品将从第1行开始填写，"
                                     "第%1行已有的样品参数将被覆盖。是否继续？").arg(named),
                      vbOKCancel + vbQuestion, QStringLiteral("提示")) != vbOK)
            return;
    }
    // Grows the grid to hold the batch. Example: 5 rows, start row and first row 13, 3 samples:
    // the tests give 14, then 16, so rows 13 to 15 exist.
    int rows = g.Rows();
    if (startRow > rows - 1) rows = startRow + 1;
    if (first >= rows - 1) rows = first + count;
    if (startRow + count - 1 > rows - 1) rows = startRow + count;
    if (rows != g.Rows()) g.setRows(rows);
    g.setRow(first);

    // Position rises by one per sample without wrapping. The first sample past the tray stops the
    // batch, and the rows before it keep what was stored and saved.
    for (int i = first; i <= first + count - 1; ++i) {
        const int k = i - first;
        const int p = startPos + k;
        if (p > vm.TrayPositions) {
            Plain("这批样品将会超出样品盘的最大位置，请重新设置！");
            return;
        }
        const int r = i - 1;
        // With "自动编号" checked, each ID is the name plus a padded number counting from the start
        // number; otherwise every row gets the bare name.
        vm.SampleID[r] = Check1[0]->Value() == 1 ? Numbered(name, startNo + k, width) : name;
        vm.SampleUnit[r] = uint8_t(unit);
        // Example: weight 0.5 and volume 25 give coefficient 0.02, shown as "0.500/25.000".
        vm.SampleCoef[r] = weight / volume;
        vm.SampleCy[r] = weight;
        vm.SampleVolume[r] = volume;
        // The coefficient is weight / volume: no re-dilution stays behind.
        vm.SampleX[r] = 1.0f;
        vm.RepeatCount[r] = replicates;
        vm.SamplePo[r] = int16_t(p);
        g.setTextMatrix(i, SampleCol::Number, QString::number(i));
        g.setTextMatrix(i, SampleCol::ID, vm.SampleID[r]);
        g.setTextMatrix(i, SampleCol::Position, QString::number(p));
        g.setTextMatrix(i, SampleCol::Factor,
                        Format(weight, QStringLiteral("0.000")) + "/" + Format(volume, QStringLiteral("0.000")));
        g.setTextMatrix(i, SampleCol::Unit, vm.UnitText[unit]);
        g.setTextMatrix(i, SampleCol::Repeats, QString::number(replicates));
        try {
            // Replicate positions are set and saved only for two or more replicates, all at the
            // sample's position, before the sample itself is saved.
            if (replicates >= 2) {
                for (int j = 1; j <= replicates; ++j) {
                    vm.RepeatPos[r][j - 1] = int16_t(p);
                    SaveRepeatSample(vm.SampleFilePath, int16_t(r), int16_t(j - 1));
                }
            }
            SaveSamplePara(vm.SampleFilePath, int16_t(r));
        } catch (const std::exception&) {
            MsgBox(QStringLiteral("样品参数没有保存到样品文件：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
                   vbExclamation, QStringLiteral("操作提示"));
            // A failed save ends the batch with the dialog still open and LastBatchName unchanged.
            return;
        }
    }
    // The name is remembered and prefilled the next time the dialog loads.
    vm.LastBatchName = name;
    Unload();
}

// Unloads without storing anything.
void frmSampleID::Command2_Click() { Unload(); }
