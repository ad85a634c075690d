#pragma once
// Shared state of Vyrwork: every variable that procedures of different forms,
// or of the shared module and a form, read and write. One instance, `vm`.
//
// Types follow the stored/sent width: uint8_t for bytes, int16_t for 16-bit
// integers and truth values (true = -1, false = 0), int32_t for 32-bit
// integers, float for single-precision reals, QString for texts, QVariant for
// values that carry their own type. Array bounds are the declared bounds + 1
// (zero-based): a "(0 To 3, 0 To 499)" array is [4][500].
//
// The instance is about 13 MB and lives in static storage: never copy it and
// never build a temporary VyrModule.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>

constexpr int16_t vbTrue = -1;
constexpr int16_t vbFalse = 0;

// Index of the accessory bytes in VyrModule::InstrCfg.
namespace InstrCfgIndex {
enum : int {
    sampleauto = 0,  // 0 automatic sampling, 1 manual
    AutoHeight = 1,
    SamplerType = 2, // SamplerTypeCode 0..7
    pumptype = 3,
    pumpno = 4,
    gastype = 5,
    pGas = 6,
    zGas = 7,
};
}

// VyrModule::LinkState values. The file index's close button stores 3, which is
// neither unknown nor online.
enum LinkStateCode : uint8_t {
    LinkUnknown = 0, // not tried: the next activation of the main window runs the handshake
    LinkFailed = 1,  // offline or failed
    LinkOnline = 2,
    LinkIndexClosed = 3,
};

// Number of sample rows and channels of the fixed arrays.
constexpr int kMaxSamples = 500;
constexpr int kChannels = 4;

struct VyrModule {
    // ---- Instrument configuration ------------------------------------------
    uint8_t InstrID{};          // instrument type code (InstrTypes.h)
    QString InstrType;          // model text
    uint8_t ChannelCount{};     // 2 or 4
    uint8_t CommReadLen{};      // reply frame length: 3, or 5 on types 17/18
    uint8_t InstrCfg[11]{};     // accessory bytes, InstrCfgIndex
    int16_t AutoSampling{};     // truth: samples from the autosampler
    uint8_t ComPort{};          // serial port number (comport.txt)
    int16_t SamplingHardware{}; // types 17/18: 0 peristaltic, 2 syringe + peristaltic

    // ---- Channels and lamps ------------------------------------------------
    QString ChannelElement[4];
    int16_t ChannelOn[4]{};        // truth
    QString ChannelElementCopy[4];
    uint8_t LampCathodes[4]{};     // 1 single, 2 double cathode
    int16_t LampCurrent[4]{};      // mA
    int16_t AuxCurrent[4]{};       // mA
    int16_t PmtVoltage[4]{};       // V
    float LampHours[4]{};          // used mA-hours
    int32_t ChannelColor[4]{};     // BGR colour number
    uint8_t ChannelMerge{};        // 1/0
    uint8_t ChannelMergeOld{};

    // ---- Link and run flags ------------------------------------------------
    uint8_t LinkState{};           // LinkStateCode
    int16_t ReplyTimedOut{};       // truth
    int16_t Timer4Fired{};         // truth
    QByteArray ReplyBuf;           // last reply frame
    uint8_t ResendCount{};
    int16_t ReadErrorFlag{};       // truth
    int16_t AbortFlag{};           // truth
    int16_t RunCancelled{};        // truth
    int16_t StopAfterPoint{};      // truth
    uint8_t EStopPending{};        // 1/0
    int16_t FurnaceLit{};          // truth
    int16_t AutoDiluteRunning{};   // truth

    // ---- Measurement conditions --------------------------------------------
    int16_t CarrierGas{};
    int16_t ShieldGas{};
    float AtomizerHeight{};
    int16_t FurnaceTemp{};
    int16_t ReadSeconds{};
    float DelaySeconds{};
    uint8_t PeakHeightMode{};      // 0 peak area, 1 peak height
    uint8_t MeasureModeIndex{};
    uint8_t CalibMethod{};         // 0 standard curve, 1 standard addition
    int16_t WashTime{};
    int16_t WashCount{};
    int16_t AutoBlankOn{};         // truth
    uint8_t AutoCurveOn{};         // 1/0
    float BlankLimit[4]{};
    float QcLimit[8]{};
    uint8_t QcEnabled[7]{};        // 1/0
    uint8_t QcAction[7]{};
    int16_t DilutionFactor{};
    QVariant NoDilution;           // truth
    QVariant AutoDilutePrompt;     // truth
    QVariant AutoDiluteSilent;     // truth
    int16_t AutoDiluteFactor{};
    QVariant AutoDiluteRatio;      // real
    int16_t DilutionCancelled{};   // truth

    // ---- Pump programme and sampling ---------------------------------------
    uint8_t StepCount{};
    uint8_t StepTime[11]{};
    int16_t StepSpeed[2][11]{};    // [pump A=0 / B=1][step]
    uint8_t StepRead[11]{};        // 1/0
    uint8_t FiaAutoMode{};
    uint8_t BubbleGap{};           // 1/0
    uint8_t SpeedSplitMode{};      // 1/0
    int16_t SamplingMode{};        // 0 autosampler, 2 syringe pump
    int16_t SuckSpeed{};
    int16_t PushSpeed{};

    // ---- Autosampler -------------------------------------------------------
    int16_t SamplerPos[9]{};       // 254/255 = "blank1"/"blank2"
    int16_t TrayPositions{};
    QString SamplerTypeText[11];

    // ---- Mercury trap ------------------------------------------------------
    uint8_t HgTrapMode{};          // 1/0
    int16_t CoolingTime{};
    int16_t HgSamplePumpSpeed{};
    int16_t HgSamplePumpSeconds{};
    int16_t HgWashPumpSpeed{};
    int16_t HgWashPumpSeconds{};
    int16_t HgReadSeconds{};
    int16_t HgDelaySeconds{};
    uint8_t HgWaitMode{};
    int16_t HgManualWaitSeconds{};
    int16_t HgStageGas[4]{};

    // ---- Standards and calibration curve -----------------------------------
    uint8_t CurveType[4]{};        // 0 linear, 1 quadratic, 2 cubic
    uint8_t StdUnit{};
    float StdConc[4][10]{};
    float StdIF[4][10]{};
    uint8_t StdUsed[4][10]{};      // 1/0
    uint8_t StdMeasured[10]{};     // 1/0
    float StdBlankIF[4]{};
    float StdAddConc[4]{};
    float StdMaxIF[4]{};
    float StdMinIF[4]{};
    float CoefA[4]{};
    float CoefB[4]{};
    float CoefC[4]{};
    float CoefD[4]{};
    float CorrR[4]{};
    uint8_t StdRepeatCount{};
    float StdRepIF[4][11][51]{};
    float StdRepRSD[4][11][51]{};
    int16_t StdRepNo{};
    uint8_t StdCheckPoint{};
    uint8_t StdCheckOn{};          // 1/0
    float StdCheckLimit[2]{};
    uint8_t ReCurveOn{};           // 1/0
    uint8_t ReStdPoint{};
    QVariant ReStdInterval;        // 16-bit
    float ReStdLimit[2]{};
    float ReStdRefIF[4]{};
    uint8_t ReStdChannelOn[5]{};
    int16_t KeepStandards{};       // truth

    // ---- Sample table and replicates ---------------------------------------
    QString SampleID[500];
    int16_t SamplePo[500]{};
    uint8_t SampleUnit[500]{};
    int16_t SampleShape[500]{};    // 0 normal, 2 temporarily deleted
    float SampleCy[500]{};
    float SampleVolume[500]{};
    float SampleX[500]{};
    float SampleCoef[500]{};
    float AutoXSrate[500]{};
    uint8_t RepeatCount[500]{};
    float SampleBlank[4][500]{};
    float SampleIF[4][500]{};
    float SampleConc[4][500]{};
    float SampleRSD[4][500]{};
    int16_t RepeatPos[500][500]{};
    float RepeatIF[4][500][500]{};
    float RepeatConc[4][500][500]{};
    float RepeatRSDRow[4][500][500]{};
    int16_t SampleRepNo{};
    float ReadingIF[4]{};
    QString LastBatchName;
    int16_t TestSampleMode{};      // 1 sequential, 0 selected rows, 2 cancelled

    // ---- Sample blanks -----------------------------------------------------
    QString BlankID[11];
    float BlankIF[4][501]{};
    int16_t BlankRepeat{};
    int16_t BlankPl[500]{};
    int16_t BlankChoice{};         // 0..9, 10 = mean of the parallel blanks
    int16_t BlankChosen{};         // truth
    float SampleBlankIF[4]{};

    // ---- Precision, detection limit, instrument test, statistics -----------
    float RepeatMean[4]{};
    float RepeatSD[4]{};
    float RepeatRSD[4]{};
    float RsdIF[4][12]{};
    float RsdConc[4]{};
    float RsdValue[4]{};
    uint8_t RsdUnit[4]{};
    float DlIF[4][21]{};
    float DlConc[4][21]{};
    float DlValue[4]{};
    float DlRowIF[4][11]{};
    float TestIF[4][500]{};
    float TestRSD[4][500]{};
    float DriftPct[4]{};
    float NoisePct[4]{};

    // ---- Last acquisition cycle --------------------------------------------
    int32_t Trace[4][50001]{};
    int32_t TracePoints{};
    float PeakHeight[4]{};
    float PeakArea[4]{};

    // ---- Grids, windows and monitor ----------------------------------------
    int16_t GridRow[8]{};
    int16_t GridCount[11]{};
    int16_t RepeatPaneRow{};
    float GridSplitPct{};
    int32_t ResultsAreaHeight{};
    int32_t WorkAreaWidth{};
    int32_t WorkAreaHeight{};
    uint8_t MonitorMinutes{};
    int16_t MonitorZoom{};

    // ---- Report settings ---------------------------------------------------
    QString ReportInfo[13];
    uint8_t ReportDecimals[7]{};
    uint8_t ReportColumns[18]{};   // 1/0
    uint8_t ReportMultiElement{};  // 1/0
    int16_t PrintSingles[51]{};
    int16_t PrintRangeStart[51]{};
    int16_t PrintRangeEnd[51]{};
    uint8_t PrintChannel{};
    QString SaveDateText[9];

    // ---- Files -------------------------------------------------------------
    QString SampleFilePath;
    QString ExcelPath;
    uint8_t LegacyFileOpen{};      // 1/0
    int16_t LegacyFileNo{};
    QString LegacyFileElement[2];

    // ---- Condition library row being edited --------------------------------
    QString CondLibElement;
    int16_t CondLibMainCurrent{};
    int16_t CondLibSubCurrent{};
    int16_t CondLibPmt{};
    int16_t CondLibTempture{};
    float CondLibHeight{};
    int16_t CondLibCarryFlux{};
    int16_t CondLibScreenFlux{};
    int16_t CondLibReadTime{};
    float CondLibDelayTime{};
    uint8_t CondLibReadMode{};
    uint8_t CondLibWorkMode{};

    // ---- Text tables (filled by InitModuleDefaults, read only afterwards) ---
    QString ElementText[13];
    QString UnitText[11];
    QString SampleKindText[21];
    QString MeasureModeText[3];
    QString WorkModeText[2];
    QString ReadModeText[2];
    QString YesNoText[2];
    QString QcActionText[7];

    // ---- Kept for the procedures that name them ----------------------------
    QString ClearedText[2];
    int16_t EditedRowCount{};
    int16_t PendingGridRow[3]{};
    int16_t PendingGridIndex{};
    int16_t SkipGasCheck{};
    uint8_t pGasSetting{};
    int16_t Timer3Fired{};         // truth
    int16_t DlBlankRunning{};      // truth
    float SampleCorrection[500]{};
};

extern VyrModule vm;

// Everything back to 0, "" and empty, in place (the state at program start).
void ResetModule();

// Start values of the shared state; run first by the main window's load.
void InitModuleDefaults();

// Default of StepSpeed(0, 1) on the dual-syringe models: reductant volume, µL.
int16_t DefaultPumpSpeed();
