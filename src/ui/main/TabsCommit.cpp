// The main tabs. Leaving the condition tab commits the set-up: the working
// lamps are checked, a change of elements or lamp mode may start a new file,
// the conditions are saved into the current sample file and the summary of
// the measuring tabs is rebuilt. Every change of tab refreshes the channel
// flags, the blank labels of the inner tab in front and the measuring buttons.
#include "ui/main/frmMain.h"

#include <QDir>
#include <exception>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "storage/LampMode.h"
#include "storage/SampleFile.h"

namespace {

const char* const kLetters[4] = {"A", "B", "C", "D"};

void SetForeColor(QWidget* w, int32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, BgrColor(bgr));
    w->setPalette(p);
}

// Working lamps are chosen by pairs on these types.
bool ChoosesPairs(uint8_t id) { return InGroup(id, itgPairSelect) || id == 4; }

// Types whose summary is placed per channel.
bool CompactSummary(uint8_t id) { return InGroup(id, itgFourByteFrame); }

} // namespace

void frmMain::ReportSampleFileFailure()
{
    MsgBox(QStringLiteral("样品文件无法读写，操作没有完成：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
           vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}

QString frmMain::WorkingLampRefusal() const
{
    auto ticked = [this](int i) { return Check1[i]->Value() == 1; };
    if (vm.ChannelCount == 2) return (ticked(0) || ticked(1)) ? QString() : QStringLiteral("请选择工作灯！");
    if (ChoosesPairs(vm.InstrID)) {
        if (Option4[0]->Value() && !ticked(0) && !ticked(1)) return QStringLiteral("请选择AB通道的工作灯！");
        if (Option4[1]->Value() && !ticked(2) && !ticked(3)) return QStringLiteral("请选择CD通道的工作灯！");
        return QString();
    }
    for (int i = 0; i < 4; ++i)
        if (ticked(i)) return QString();
    return QStringLiteral("请选择工作灯！");
}

void frmMain::SSTab1_Click(int16_t PreviousTab)
{
    // 1. Channel-use flags from the working-lamp boxes.
    for (int i = 0; i < vm.ChannelCount && i < 4; ++i) vm.ChannelOn[i] = Check1[i]->Value() == 1 ? -1 : 0;

    if (SSTab1->Tab() != 0 && PreviousTab == 0 && !CommitConditions()) return;

    // 11. Blank labels of the inner tabs in front.
    SSTab2_Click(0);
    SSTab4_Click(0);

    // 12. Measuring buttons.
    const bool online = vm.LinkState == 2;
    if (SSTab1->Tab() == 1) {
        for (QPushButton* b : {btMeasure[0], btTestAll, btRC, btReturn}) b->setEnabled(online), b->setVisible(true);
        btSample->setEnabled(true);
        btSample->setVisible(true);
    } else if (SSTab1->Tab() == 2) {
        btMeasure[1]->setEnabled(online);
        btMeasure[1]->setVisible(true);
    }
}

bool frmMain::CommitConditions()
{
    // 3. Working lamps.
    const QString refusal = WorkingLampRefusal();
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbOKOnly, QString());
        SSTab1->setTab(0);
        return false;
    }

    try {
        if (FileLoadMode == 2) {
            // 4. First commit after a file was opened: lay the grids out anew.
            Init_Grid(vm.ChannelCount);
            FileLoadMode = 0;
        } else if (ConditionsChanged == -1) {
            // 5. Element and lamp-mode check.
            ++ElementCheckCount;
            bool changed = GetLampMode() != SavedLampMode;
            for (int i = 0; i < vm.ChannelCount && i < 4; ++i)
                if (vm.ChannelElement[i] != vm.ChannelElementCopy[i]) changed = true;
            if (ElementCheckCount >= 2 && changed) {
                const int answer = MsgBox(QStringLiteral("通道元素发生了变化，是否要清除所有数据?如果清除请按<确定>，并输入新文件名！"),
                                          vbOKCancel | vbExclamation, QStringLiteral("提示"));
                // The old results stay where they are: a new file is named
                // first, and without one the change is undone. The new file
                // takes the set-up in the window, also when it is made from a
                // file read in part (whose copy the window is loaded from).
                const QString before = vm.SampleFilePath;
                if (answer == vbOK) SaveUnderChosenName(true, true, true);
                if (answer != vbOK || vm.SampleFilePath == before) {
                    RevertConditionChange();
                    return false;
                }
                for (uint8_t g = 0; g <= 6; ++g) ClearResults(g);
                for (QLabel* l : Label34) l->setText(QString());
                SSTab1->setTab(0);
                ClearAllTables();
                // A new file made from a file read in part left the window
                // as an open does; the grids are laid out below all the same.
                FileLoadMode = 0;
            }
            Init_Grid(vm.ChannelCount);
        }
        // 6. Conditions into the current file (none is current before the
        // first activation has made one).
        // A file the program may not write keeps the conditions it has; a
        // change made in the window is then told not to be stored.
        if (vm.LegacyFileOpen == 0 && !vm.SampleFilePath.isEmpty()) {
            if (SampleFileWriteRefusal(vm.SampleFilePath) == WriteRefusal::None) SaveAllConditions(vm.SampleFilePath);
            else if (ConditionsChanged == -1) RefuseProtectedFileWrite();
        }
    } catch (const std::exception&) {
        ReportSampleFileFailure();
    }

    // 7.
    ConditionsChanged = 0;
    SavedLampMode = GetLampMode();
    ShowConditionSummary();
    return true;
}

void frmMain::RevertConditionChange()
{
    for (int i = 0; i < vm.ChannelCount && i < 4; ++i) {
        vm.ChannelElement[i] = vm.ChannelElementCopy[i];
        MSFlexGrid2->setTextMatrix(i + 1, 1, vm.ChannelElement[i]);
    }
    SSTab1->setTab(0);
    try {
        LoadCondition(vm.SampleFilePath);
    } catch (const std::exception&) {
        ReportSampleFileFailure();
    }
}

void frmMain::ShowConditionSummary()
{
    const bool compact = CompactSummary(vm.InstrID);
    const int top = HeightTw(SSTab1) - 310;
    // 8. Voltage and gas flows.
    for (int c = 0; c < 2; ++c) {
        Label45[c]->setText(QStringLiteral("负高压：") + QString::number(vm.PmtVoltage[0]));
        Label47[c]->setText(QStringLiteral("载气：") + QString::number(vm.CarrierGas));
        Label48[c]->setText(QStringLiteral("屏蔽气：") + QString::number(vm.ShieldGas));
        MoveTw(Label45[c], compact ? 6720 : 6840, top);
        MoveTw(Label47[c], compact ? 7920 : 8160, top);
        MoveTw(Label48[c], compact ? 9000 : 9360, top);
    }

    // 9. Channels.
    int inUse = 0;
    for (int i = 0; i < vm.ChannelCount && i < 4; ++i) inUse += vm.ChannelOn[i] == -1 ? 1 : 0;
    int k = 0;
    for (int i = 0; i < vm.ChannelCount && i < 4; ++i) {
        vm.ChannelElementCopy[i] = vm.ChannelElement[i];
        QWidget* own[] = {Label21[i], Label21[i + 4], Label46[i], Label46[i + 4], Label14[i], Label40[i],
                          Label33[i], Label33[i + 4], Label33[i + 8], Label42[i], Label43[i], Label44[i]};
        if (vm.ChannelOn[i] != -1) {
            for (QWidget* w : own) w->hide();
            continue;
        }
        const QString letter = QString::fromLatin1(kLetters[i]);
        const QString element = vm.ChannelElement[i];
        const int32_t colour = vm.ChannelColor[i];
        for (QLabel* l : {Label21[i], Label21[i + 4]}) {
            l->setText(letter + QStringLiteral("道：") + element);
            SetForeColor(l, colour);
            l->show();
        }
        for (QLabel* l : {Label46[i], Label46[i + 4]}) {
            l->setText((compact ? QString() : QStringLiteral("灯电流：")) + QString::number(vm.LampCurrent[i]));
            SetForeColor(l, colour);
            l->show();
        }
        // Up to two channels in use stand in one row along the summary; three
        // or four in two rows of two, the third and fourth under the first
        // and second.
        const int col = inUse > 2 ? k % 2 : k;
        const int rowTop = inUse > 2 && k < 2 ? top - 240 : top;
        for (QLabel* l : {Label21[i], Label21[i + 4]}) MoveTw(l, 10800 + 2200 * col, rowTop);
        for (QLabel* l : {Label46[i], Label46[i + 4]}) MoveTw(l, 11640 + 2200 * col, rowTop);

        const QString blank = letter + QStringLiteral("道(") + element + (compact ? QStringLiteral(")：") : QStringLiteral(")空白："));
        Label14[i]->setText(blank);
        for (int s = 0; s < 3; ++s) Label33[i + 4 * s]->setText(blank);
        for (QLabel* l : {Label40[i], Label42[i], Label43[i], Label44[i]}) SetForeColor(l, colour);
        const int left14 = compact ? 5280 + 2000 * k : 5280 + 3000 * k;
        setLeftTw(Label14[i], left14);
        setLeftTw(Label40[i], left14 + (compact ? 900 : 1200));
        const int left33 = compact ? 6600 + 1800 * k : 6600 + 2880 * k;
        for (int s = 0; s < 3; ++s) setLeftTw(Label33[i + 4 * s], left33);
        for (QLabel* l : {Label42[i], Label43[i], Label44[i]}) setLeftTw(l, left33 + (compact ? 840 : 1200));
        for (QWidget* w : {static_cast<QWidget*>(Label14[i]), static_cast<QWidget*>(Label40[i])}) w->show();
        for (int s = 0; s < 3; ++s) Label33[i + 4 * s]->show();
        for (QLabel* l : {Label42[i], Label43[i], Label44[i]}) l->show();
        ++k;
    }

    // 10. Types with a compact summary place the channel labels by channel.
    if (compact) {
        for (int i = 0; i < vm.ChannelCount && i < 4; ++i) {
            for (QLabel* l : {Label21[i], Label21[i + 4]}) MoveTw(l, 10320 + 1200 * i, top);
            for (QLabel* l : {Label46[i], Label46[i + 4]}) MoveTw(l, 11040 + 1200 * i, top);
        }
    }
}

void frmMain::SSTab2_Click(int16_t)
{
    const bool standards = SSTab2->Tab() == 1;
    for (int i = 0; i < 4; ++i) {
        const bool on = standards && vm.ChannelOn[i] == -1;
        Label14[i]->setVisible(on);
        Label40[i]->setVisible(on);
    }
}

void frmMain::SSTab4_Click(int16_t)
{
    const int tab = SSTab4->Tab();
    QLabel* const values[3][4] = {{Label42[0], Label42[1], Label42[2], Label42[3]},
                                  {Label43[0], Label43[1], Label43[2], Label43[3]},
                                  {Label44[0], Label44[1], Label44[2], Label44[3]}};
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 3; ++s) {
            const bool on = tab == s && vm.ChannelOn[i] == -1;
            Label33[i + 4 * s]->setVisible(on);
            values[s][i]->setVisible(on);
        }
}
