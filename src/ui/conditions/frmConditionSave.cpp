// frmCondition: "保存设置" stores every condition into the shared state and
// the sample file; "关  闭" and the close box check the pump programme first;
// the two "恢复默认设置" buttons put back the defaults of their tab.
#include "ui/conditions/frmCondition.h"

#include "platform/Prompt.h"
#include "state/SamplerTable.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/conditions/ConditionNumbers.h"

#include <QDir>
#include <QPushButton>
#include <exception>

namespace {

const char* const kPumpTimeTooShort = "泵转时间要大于读数时间加延迟时间的和，请重新输入！";

// A reading step must last the reading time plus the delay plus one second.
bool ReadStepTooShort()
{
    const float needed = float(vm.ReadSeconds) + vm.DelaySeconds;
    for (int i = 0; i <= 9; ++i)
        if (vm.StepRead[i] == 1 && needed > float(int(vm.StepTime[i]) - 1)) return true;
    return false;
}

// Writes to the sample file; a failure is told with the file's name and
// leaves the shared state as stored so far. True when written.
bool WriteSampleFile(void (*writer)(const QString&))
{
    try {
        writer(vm.SampleFilePath);
        return true;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("测量条件没有保存到样品文件：\n") + QDir::toNativeSeparators(vm.SampleFilePath),
               vbExclamation, QStringLiteral("操作提示"));
        return false;
    }
}

bool FlowInjectionModel(int id) { return id == 8 || id == 9 || id == 11; }
bool SequentialModel(int id) { return id == 15 || id == 16; }

} // namespace

int16_t frmCondition::positionOfRow(int i) const
{
    if (vm.InstrCfg[InstrCfgIndex::SamplerType] >= 5 && Check5[i]->Value() == 1) {
        // A ticked row whose list has no entry chosen shows "blank1".
        const int entry = Combo4[i]->ListIndex();
        return int16_t(kPosBlank1 + (entry == 1 ? 1 : 0));
    }
    return WholeOf(Text9[i]->Text());
}

void frmCondition::CmdSave_Click()
{
    // 1., 2. Slope-reset frequency and mercury-trap interval.
    if (Val(Text12->Text()) > 500) {
        MsgBox(QStringLiteral("斜率频率最大不能超过500！"));
        Text12->setText(QStringLiteral("500"));
        return;
    }
    if (Val(Text3->Text()) >= 600) {
        MsgBox(QStringLiteral("等待时间最大不能超过10分钟，即600秒！"));
        return;
    }
    // 3. Interval and trap switch.
    vm.CoolingTime = WholeOf(Text3->Text());
    vm.HgTrapMode = Option3[1]->Value() ? 1 : 0;

    // 4. Reading steps of the pump programme.
    if (vm.InstrID < 8 && ReadStepTooShort()) {
        MsgBox(QString::fromUtf8(kPumpTimeTooShort));
        SSTab1->setTab(tabPump);
        return;
    }

    // 5. Every other condition of the dialog.
    for (int i = 0; i < 4; ++i) vm.BlankLimit[i] = SingleOf(Text8[i]->Text());
    for (int i = 0; i < 7; ++i) vm.SamplerPos[i] = positionOfRow(i);
    for (int i = 0; i < 3; ++i) {
        vm.QcLimit[i] = SingleOf(Text13[i]->Text());
        vm.QcEnabled[i] = Check1[i]->Value() == 1 ? 1 : 0;
        // A stored action the list cannot show stays as it was.
        if (Combo5[i]->ListIndex() >= 0) vm.QcAction[i] = uint8_t(Combo5[i]->ListIndex());
    }
    const double dilution = Val(Text13[6]->Text());
    if (dilution > 100) Text13[6]->setText(QStringLiteral("100"));
    if (dilution < 1) Text13[6]->setText(QStringLiteral("1"));
    vm.QcLimit[6] = SingleOf(Text13[6]->Text());
    vm.DilutionFactor = CInt(vm.QcLimit[6]);
    vm.WashCount = WholeOf(Text5->Text());
    vm.StdRepeatCount = uint8_t(qBound<int>(0, WholeOf(Text7->Text()), 255));
    if (Combo3[0]->ListIndex() >= 0) vm.StdCheckPoint = uint8_t(Combo3[0]->ListIndex());
    if (Combo3[1]->ListIndex() >= 0) vm.ReStdPoint = uint8_t(Combo3[1]->ListIndex());
    vm.ReStdInterval = QVariant(Val(Text12->Text()));
    for (int i = 0; i < 2; ++i) {
        vm.StdCheckLimit[i] = SingleOf(Text2[i]->Text());
        vm.ReStdLimit[i] = SingleOf(Text4[i]->Text());
    }
    vm.StdCheckOn = Option2[0]->Value() ? 1 : 0;
    vm.ReCurveOn = Option11[0]->Value() ? 1 : 0;
    vm.PeakHeightMode = Option6[0]->Value() ? 0 : 1;
    vm.AutoCurveOn = Option10[0]->Value() ? 1 : 0;
    vm.BlankPl[0] = vm.SamplerPos[4];
    vm.AutoBlankOn = Check3->Value() == 1 ? vbTrue : vbFalse;

    // 6. The measurement options of the sample file.
    if (!WriteSampleFile(&SaveMeasureConditionAll)) return;

    // 7. Injection parameters and the pump programme of the syringe models.
    if (FlowInjectionModel(vm.InstrID)) {
        for (int16_t i = 0; i <= 6; ++i) {
            ValidateFlowInjectionParam(i);
            if (ParamCheckFailed) return;
        }
    } else if (SequentialModel(vm.InstrID)) {
        for (int16_t i = 0; i <= 7; ++i) {
            ValidateSequentialInjectionParam(i);
            if (ParamCheckFailed) return;
        }
    } else {
        return;
    }
    WriteSampleFile(&SaveFIACondition);
}

void frmCondition::cmdOK_Click()
{
    if (vm.InstrID < 8 && ReadStepTooShort()) {
        MsgBox(QString::fromUtf8(kPumpTimeTooShort));
        SSTab1->setTab(tabPump);
        return;
    }
    if (vm.InstrID == 17 || vm.InstrID == 18) {
        int reading = 0;
        for (int i = 0; i <= 8; ++i)
            if (vm.StepRead[i] == 1) ++reading;
        if (reading != 1) {
            MsgBox(QStringLiteral("采样标志设置有误，请重新输入！"));
            SSTab1->setTab(tabPump);
            return;
        }
    }
    close();
}

void frmCondition::Form_Unload(int16_t& Cancel)
{
    if (vm.InstrID < 8 && ReadStepTooShort()) {
        MsgBox(QString::fromUtf8(kPumpTimeTooShort));
        SSTab1->setTab(tabPump);
        Cancel = 1;
    }
}

void frmCondition::Command1_Click()
{
    const int16_t reductant = DefaultPumpSpeed();
    Text25[0]->setText(QStringLiteral("1500"));
    vm.StepSpeed[0][0] = 1500;
    Text25[1]->setText(QString::number(reductant));
    vm.StepSpeed[0][1] = reductant;
    Text25[2]->setText(QStringLiteral("120"));
    vm.StepSpeed[1][1] = 120;
    Text25[3]->setText(QStringLiteral("21"));
    vm.StepTime[1] = 21;
    Text25[6]->setText(QStringLiteral("15"));
    vm.StepTime[6] = 15;
    Text25[7]->setText(QStringLiteral("15"));
    vm.StepTime[7] = 15;
    Check4->setValue(1);
}

void frmCondition::Command6_Click()
{
    SetSamplerTable();
    showPositionRows();
}
