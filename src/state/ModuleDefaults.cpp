// Start values of the shared state and the text tables.
#include "state/VyrModule.h"

#include "platform/Values.h"
#include "state/ComPortSetting.h"
#include "state/InstrTypes.h"
#include "state/ConditionSpeeds.h"
#include "state/SamplerTable.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Writes the values into dst in order from index 0. dst must hold at least as many elements as the
// list; elements past the list stay as they were.
template <typename T, typename V>
void Put(T* dst, std::initializer_list<V> values)
{
    int i = 0;
    for (const V& v : values)
        dst[i++] = static_cast<T>(v);
}

// Sets every element of a fixed-size array, taking the length from the array type.
template <typename T, std::size_t N, typename V>
void Fill(T (&arr)[N], const V& v)
{
    std::fill(std::begin(arr), std::end(arr), static_cast<T>(v));
}

void FillTextTables()
{
    Put<QString>(vm.ElementText, {"None", "As", "Sb", "Bi", "Hg", "Se", "Te", "Sn", "Ge", "Pb", "Zn",
                                  "Cd", "Au"});
    Put<QString>(vm.UnitText, {"μg/L", "mg/L", "g/L", "μg/kg", "mg/kg", "g/kg", "ppb", "ppm", "%", "", ""});
    vm.SampleKindText[0] = "None";
    vm.SampleKindText[1] = "管理样溶液";
    vm.SampleKindText[2] = "标准空白溶液";
    vm.SampleKindText[3] = "样品空白溶液";
    // Kinds 4..12 are the standard points 1..9, for example kind 6 is standard point 3.
    for (int k = 1; k <= 9; ++k)
        vm.SampleKindText[3 + k] = QStringLiteral("标准点%1").arg(k);
    vm.SampleKindText[13] = "曲线重校点溶液";
    // Kinds 14..20 are blank, so looking up one of these kinds gives an empty name.
    for (int k = 14; k <= 20; ++k)
        vm.SampleKindText[k].clear();
    Put<QString>(vm.MeasureModeText, {"Statistic", "Std.Curve", "Std.Add"});
    Put<QString>(vm.WorkModeText, {"HG.", "Cool Atom"});
    Put<QString>(vm.ReadModeText, {"Peak Height", "Peak Area"});
    Put<QString>(vm.YesNoText, {"No", "Yes"});
    Put<QString>(vm.QcActionText, {"提示并停止测量", "提示并继续测量", "", "", "", "", ""});
}

// Start values that do not depend on the model; the one exception is pGasSetting, which copies a
// byte already held in InstrCfg.
void SimpleDefaults()
{
    // Channels and lamps
    vm.ChannelColor[0] = RGB(192, 0, 0);
    vm.ChannelColor[1] = RGB(0, 0, 192);
    vm.ChannelColor[2] = RGB(0, 64, 0);
    vm.ChannelColor[3] = RGB(192, 0, 192);
    vm.ChannelMerge = 0;

    // Link and run flags
    vm.ReplyTimedOut = vbFalse;
    vm.AbortFlag = vbFalse;
    vm.RunCancelled = vbFalse;
    vm.FurnaceLit = vbFalse;
    vm.AutoDiluteRunning = vbFalse;

    // Measurement conditions
    vm.CarrierGas = 300;
    vm.ShieldGas = 800;
    vm.WashTime = 20;
    vm.WashCount = 2;
    vm.AutoBlankOn = vbFalse;
    vm.AutoCurveOn = 0;
    Fill(vm.BlankLimit, 5.0f);
    vm.NoDilution = QVariant(false);
    vm.AutoDilutePrompt = QVariant(true);
    vm.AutoDiluteSilent = QVariant(false);
    vm.AutoDiluteFactor = 1;
    vm.DilutionCancelled = vbFalse;

    // Pump programme extras
    vm.BubbleGap = 1;
    vm.SpeedSplitMode = 0;
    vm.SamplingMode = 0;

    // Mercury trap
    vm.HgTrapMode = 0;
    vm.CoolingTime = 60;

    // Standards
    vm.StdRepeatCount = 1;
    Fill(vm.StdAddConc, 0.0f);
    vm.KeepStandards = vbFalse;

    // Sample table and blanks
    vm.LastBatchName.clear();
    vm.BlankRepeat = 1;
    vm.BlankChoice = 0;
    vm.BlankChosen = vbFalse;

    // Grids and monitor
    Fill(vm.GridRow, 1);
    vm.GridSplitPct = 100.0f;
    vm.MonitorMinutes = 30;
    vm.MonitorZoom = 1;

    // Report settings
    for (int i = 0; i <= 6; ++i)
        vm.ReportInfo[i].clear();
    Put<uint8_t>(vm.ReportDecimals, {3, 4, 6, 2, 5});
    vm.ReportMultiElement = 1;
    vm.ExcelPath.clear();

    // Condition library row
    vm.CondLibMainCurrent = 100;
    vm.CondLibSubCurrent = 50;
    vm.CondLibPmt = 200;
    vm.CondLibTempture = 0;
    vm.CondLibHeight = 0.0f;
    vm.CondLibCarryFlux = 300;
    vm.CondLibScreenFlux = 800;
    vm.CondLibReadTime = 10;
    vm.CondLibDelayTime = 0.5f;
    vm.CondLibReadMode = 0;
    vm.CondLibWorkMode = 0;

    // Kept for the procedures that name them
    Fill(vm.PendingGridRow, 0);
    vm.PendingGridIndex = -1;
    // This copies whatever the pGas byte of InstrCfg holds at the moment InitModuleDefaults runs.
    vm.pGasSetting = vm.InstrCfg[InstrCfgIndex::pGas];
    vm.DlBlankRunning = vbFalse;
}

// The long-read group is tested first, so a code in both groups would get 16 s; in the type table
// no code belongs to both.
void ReadingTimesByType()
{
    if (InGroup(vm.InstrID, itgLongRead)) {
        vm.ReadSeconds = 16;
        vm.DelaySeconds = 4.0f;
    } else if (InGroup(vm.InstrID, itgOwnCycle15)) {
        vm.ReadSeconds = 9;
        vm.DelaySeconds = 3.0f;
    } else {
        vm.ReadSeconds = 10;
        vm.DelaySeconds = 1.0f;
    }
}

// The programme shared by the two-step and four-step peristaltic layouts:
// pump speeds of the two flows, both pumps alike.
void PeristalticSpeeds(std::initializer_list<int> speeds)
{
    // Both pumps get the same list; for example {100, 120} puts 100 and 120 at steps 0 and 1 of
    // StepSpeed[0] and of StepSpeed[1].
    Put<int16_t>(vm.StepSpeed[0], speeds);
    Put<int16_t>(vm.StepSpeed[1], speeds);
}

void PumpProgrammeByType()
{
    const uint8_t id = vm.InstrID;
    const bool autoSampling = vm.AutoSampling != vbFalse;
    const uint8_t sampler = vm.InstrCfg[InstrCfgIndex::SamplerType];
    // Tray types 1 and 3 get the slower speeds. Types above 7 take neither branch below, so
    // StepSpeed keeps its earlier values.
    const bool lowSpeedTray = sampler == 1 || sampler == 3;
    const bool knownTray = sampler <= 7;

    // Branches are tested in this order: the long-read group, the cycle-15 group, codes 17 and 18
    // with automatic sampling, hand-fed four-byte models, and last the remaining models by
    // sampling mode.
    if (InGroup(id, itgLongRead)) {
        vm.StepCount = 2;
        Put<uint8_t>(vm.StepTime, {0, 21, 0, 0, 0});
        Put<uint8_t>(vm.StepRead, {0, 1, 0, 0, 0});
        Put<int16_t>(vm.StepSpeed[0], {1500, 100, 0, 0, 0});
        Put<int16_t>(vm.StepSpeed[1], {0, 120, 0, 0, 0});
    } else if (InGroup(id, itgOwnCycle15)) {
        vm.StepCount = 2;
        Put<uint8_t>(vm.StepTime, {0, 21, 0, 0, 0});
        vm.StepTime[6] = 15;
        vm.StepTime[7] = 15;
        Put<uint8_t>(vm.StepRead, {0, 1, 0, 0, 0});
        Put<int16_t>(vm.StepSpeed[0], {1500, 0, 0, 0, 0});
        // Step 1's speed depends on ChannelOn and ChannelElement as they stand when this runs.
        vm.StepSpeed[0][1] = DefaultPumpSpeed();
        vm.StepSpeed[0][6] = 255;
        // Worked example: speed 1900 gives r = CInt(1900 / 1000 * 400) = 760, and then
        // StepSpeed[0][7] = CInt(760 / 5) = 152.
        const int16_t r = CInt(vm.StepSpeed[0][1] / 1000.0 * 400.0);
        vm.StepSpeed[0][7] = CInt(r / 5.0);
        Put<int16_t>(vm.StepSpeed[1], {0, 120, 0, 0, 0});
    } else if (id == itFourChannel && autoSampling) {
        vm.StepCount = 8;
        Put<uint8_t>(vm.StepTime, {10, 2, 18, 0});
        Put<uint8_t>(vm.StepRead, {0, 0, 1, 0});
        PeristalticSpeeds({100, 0, 120, 0});
    } else if (id == itFourChannelSyringe && autoSampling) {
        vm.StepCount = 3;
        Put<uint8_t>(vm.StepTime, {1, 1, 12, 0, 0});
        Put<uint8_t>(vm.StepRead, {0, 0, 1, 0, 0});
        Put<int16_t>(vm.StepSpeed[0], {1500, 0, 0, 0, 0});
        Put<int16_t>(vm.StepSpeed[1], {0, 0, 120, 0, 0});
        vm.SpeedSplitMode = 1;
        vm.SamplingMode = 2;
    } else if (InGroup(id, itgFourByteFrame)) { // 17 and 18 fed by hand
        vm.StepCount = 8;
        Put<uint8_t>(vm.StepTime, {6, 10, 6, 18});
        Put<uint8_t>(vm.StepRead, {0, 0, 0, 1});
        PeristalticSpeeds({0, 100, 0, 120});
    } else if (autoSampling) {
        vm.StepCount = 2;
        Put<uint8_t>(vm.StepTime, {10, 18});
        Put<uint8_t>(vm.StepRead, {0, 1});
        if (lowSpeedTray)
            PeristalticSpeeds({80, 100});
        else if (knownTray)
            PeristalticSpeeds({100, 120});
    } else {
        vm.StepCount = 4;
        Put<uint8_t>(vm.StepTime, {6, 10, 6, 18});
        Put<uint8_t>(vm.StepRead, {0, 0, 0, 1});
        if (lowSpeedTray)
            PeristalticSpeeds({0, 80, 0, 100});
        else if (knownTray)
            PeristalticSpeeds({0, 100, 0, 120});
    }
}

} // namespace

// Walks the channels in order, and each channel that is on resets v, so the last channel on
// decides unless some channel on holds Hg. Without auto height, Bi then As gives 1900, As then Bi
// gives 1500, and any Hg gives 1500. With auto height, any Hg gives 4500. The element test matches
// only "Bi", "bi", "Hg" and "hg".
int16_t DefaultPumpSpeed()
{
    const bool autoHeight = vm.InstrCfg[InstrCfgIndex::AutoHeight] == 1;
    int16_t v = autoHeight ? 4500 : 1900;
    bool hgSeen = false;
    for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) {
        if (vm.ChannelOn[ch] == vbFalse)
            continue;
        const QString& el = vm.ChannelElement[ch];
        if (el == "Bi" || el == "bi") {
            v = autoHeight ? 2000 : 1500;
        } else if (el == "Hg" || el == "hg") {
            v = autoHeight ? 2000 : 1500;
            hgSeen = true;
        } else {
            v = autoHeight ? 4500 : 1900;
        }
    }
    if (hgSeen)
        return autoHeight ? 4500 : 1500;
    return v;
}

// The order matters where a step reads earlier values. ReadingTimesByType, PumpProgrammeByType and
// the sample positions read vm.InstrID, vm.AutoSampling and InstrCfg, which this function does not
// set itself.
void InitModuleDefaults()
{
    // 1. Fixed defaults
    SimpleDefaults();

    // 2. Syringe speeds of the four-channel models, also shown in the conditions dialog
    vm.SuckSpeed = 50;
    vm.PushSpeed = 120;
    // Puts the two speeds just set into the conditions dialog's boxes.
    WriteSpeedsToConditionDialog();

    // 3. Serial port number
    LoadComPortSetting();

    // 4. Text tables
    FillTextTables();

    // 5. Reading times
    ReadingTimesByType();

    // 6. Curve and check settings
    vm.PeakHeightMode = 0;
    vm.CalibMethod = 0;
    vm.MeasureModeIndex = 1;
    Fill(vm.CurveType, 0);
    vm.StdCheckPoint = 4;
    vm.StdCheckOn = 0;
    vm.ReCurveOn = 0;
    vm.ReStdPoint = 4;
    vm.ReStdInterval = QVariant::fromValue<int16_t>(100);
    vm.StdCheckLimit[0] = 50.0f;
    vm.StdCheckLimit[1] = 150.0f;
    vm.ReStdLimit[0] = 80.0f;
    vm.ReStdLimit[1] = 120.0f;
    vm.LinkState = LinkUnknown;
    vm.SampleFilePath.clear();
    vm.ClearedText[0].clear();
    vm.ClearedText[1].clear();

    // 7. Autosampler names and geometry
    FillSamplerTypeText();
    SetSamplerTable();

    // 8. Sample table
    const uint8_t sampler = vm.InstrCfg[InstrCfgIndex::SamplerType];
    // Sampler types 0 and 2 start the positions at 15 and all other types at 11; for example type
    // 1 gives SamplePo[0] = 11 up to SamplePo[130] = 141.
    const int firstPos = (sampler == 0 || sampler == 2) ? 15 : 11;
    for (int i = 0; i < kMaxSamples; ++i) {
        vm.SampleID[i].clear();
        vm.SampleShape[i] = 0;
        vm.SampleVolume[i] = 1.0f;
        vm.SampleCy[i] = 1.0f;
        vm.SampleX[i] = 1.0f;
        vm.SampleCoef[i] = 1.0f;
        vm.AutoXSrate[i] = 1.0f;
        vm.SampleUnit[i] = 0;
        vm.RepeatCount[i] = 1;
    }
    // Positions 0..130, 131 entries, are filled separately from the kMaxSamples loop above.
    for (int i = 0; i <= 130; ++i)
        vm.SamplePo[i] = static_cast<int16_t>(i + firstPos);

    // 9. Standards (point 9 is never used)
    for (int ch = 0; ch < kChannels; ++ch) {
        for (int k = 0; k <= 8; ++k) {
            vm.StdIF[ch][k] = 0.0f;
            vm.StdConc[ch][k] = 0.0f;
            vm.StdUsed[ch][k] = 0;
        }
    }

    // 10. Blanks and lamp settings per channel
    for (int ch = 0; ch < kChannels; ++ch) {
        vm.StdBlankIF[ch] = 0.0f;
        vm.SampleBlankIF[ch] = 0.0f;
        vm.PmtVoltage[ch] = 300;
        vm.LampCurrent[ch] = 80;
        vm.AuxCurrent[ch] = 40;
    }

    // 11. Atomizer
    vm.FurnaceTemp = 200;
    vm.AtomizerHeight = 8.0f;
    vm.FiaAutoMode = 0;

    // 12. Pump programme
    PumpProgrammeByType();

    // 13. Quality control
    Put<float>(vm.QcLimit, {0.995f, 1.0f, 6000.0f, 10.0f, 80.0f, 120.0f, 2.0f});
    // CInt of QcLimit[6], which is 2.0, gives a dilution factor of 2.
    vm.DilutionFactor = CInt(vm.QcLimit[6]);
    // QC items 0..4 start switched off, each with action 0, whose text is "提示并停止测量".
    for (int i = 0; i <= 4; ++i) {
        vm.QcEnabled[i] = 0;
        vm.QcAction[i] = 0;
    }
}
