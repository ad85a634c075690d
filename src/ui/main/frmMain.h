#pragma once
// The main window of Vyrwork: every control the program names, the window's
// own variables and every event handler. Each member function is defined in
// the folder of the subsystem that owns it.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

#include "platform/Clock.h"
#include "platform/CommPort.h"
#include "platform/VbControls.h"

class FlexGrid;      // result grids (platform/FlexGrid.h)
class PictureBox;    // drawing areas (platform/Canvas.h)
class CommonDialog;  // the common dialog (platform/Prompt.h)
class UnreadTables;  // tables a load could not read (storage/SampleFile.h)

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The one instance, created (and loaded) at first use.
    static frmMain& Get();
    static bool Loaded();
    static void Unload();

    // ---------------------------------------------------------------- menus
    // Menu bar.
    QMenu* munFile = nullptr;
    QAction *CreateDataBase, *LoadDataBase, *DBFileIndex, *spacebar81, *SaveDataBase, *SaveElse,
        *spacebar52, *ExcelasName, *toExcel, *spacebar10, *ReInfo, *menuPrintPreview;
    QMenu* menuPrint = nullptr;
    QAction *PrintCondition, *PrintCurve, *PrintResultData, *PrintResultReport1, *PrintRSD,
        *PrintDL, *PrintTest;
    QAction *Spacebar16, *PrintSetup, *SpaceBar11, *Exit, *SpaceBar48, *SpaceBar49;
    QAction* SpaceBar50[1];

    QMenu* menuInstrument = nullptr;
    QAction *menuSetInstru, *spacebar1, *menuSamplerAuto, *spacebar97, *menuHgPast, *spacebar90,
        *menuSelfTest, *spacebar2, *menuRs232_Set, *menuRs232Test, *menuRs232Oder, *Spacebar85,
        *ChannelB, *Spacebar95, *menuHCLTest, *menuHCLhistry;

    QMenu* munView = nullptr;
    QAction *menuCondition, *menuMeaCondition, *menuReStd, *menuPump, *menuAutoSam, *menuQCP,
        *menuJust;

    QMenu* munExec = nullptr;
    QAction *Unix, *AutomMax, *GasMax, *SampleVolume, *Spacebar25, *MonitorShow, *Spacebar80,
        *StartPrograme, *SpaceBar13, *menuUnBlank, *menuStdBlank, *Spabebar12, *standard,
        *menuSample, *SpaceBar6, *RSD_Measure, *DL_Measure, *Sample_Test, *spacebar92, *menuClear;

    QMenu* Help = nullptr;
    QAction *Information, *SoftOprate, *AboutMenu;

    // Popup menus (never on the menu bar).
    QMenu* VKmenu = nullptr;
    QMenu* VKBlank = nullptr;
    QAction *menuAutoID, *spacebar30, *menuInsert, *spacebar31, *menuDelete, *spacebar32,
        *menuDeleteC, *spacebar35, *btXiShi, *spacebar20, *unBlankOne, *spacebar34, *menuCopy,
        *RightPrint, *RightClear, *spacebar33, *Show_Std_Repeat, *Show_Hide_Repeat;
    QMenu* Load = nullptr;
    QMenu* loads = nullptr;
    QAction *LoadAll, *spacebar40, *DeleteIndexFile;
    QMenu* P2Copy = nullptr;
    QMenu* PictureCopys = nullptr;
    QAction* PictureCopy;
    QMenu* PrintSample = nullptr;
    QAction *PrintAll, *PrintA, *PrintB, *PrintC, *PrintD;
    QMenu* buttonRc = nullptr;
    QAction *btRcAll, *btRcOne;
    QMenu* UnBlk = nullptr;
    QAction* unblkReTest;

    // ---------------------------------------------------- toolbar, status bar
    VbToolBar* tbToolBar = nullptr;       // buttons 1..21
    QVector<QIcon> imlToolbarIcons;       // images numbered from 1
    QFrame* Picture6 = nullptr;           // step strip at the toolbar's right end
    QLabel* Label8[2];                    // 0 activity text, 1 pump step
    QFrame* Line1[1];
    QFrame* Frame11[1];                   // dividing line under the toolbar
    VbStatusBar* StatusBar1 = nullptr;    // panels 1..10
    QWidget* Picture8 = nullptr;          // progress bar over status panel 10

    // ----------------------------------------------------------- client area
    QWidget* Picture1 = nullptr;          // panel holding the charts and tabs

    // Charts.
    QFrame* Picture3[1];                  // frame of the signal chart
    QLabel* Label38[1];
    PictureBox* Picture2[2];              // 0 signal trace, 1 calibration curves
    QLabel* Label25[3];                   // 0 and 2 used
    QLabel* Label15[3];                   // 0 and 2 used
    QLabel* Label9[4];                    // 0, 2 and 3 used
    QLabel* Label37[1];
    QLabel* Label35[2];
    ClickFrame* Picture4[4];              // channel colour squares A..D
    QLabel* Label27[8];                   // 0..3 "A:r=".., 4..7 legend letters
    QFrame* Picture5 = nullptr;           // frame of the curve chart
    QLabel* Label39 = nullptr;
    QLabel* Label28[4];
    QLabel* Label4 = nullptr;
    QVector<QFrame*> Line5, Line6, Line7, Line8;  // ticks and dotted grid lines

    // Tab controls.
    SSTab* SSTab1 = nullptr;              // 0 conditions, 1 samples, 2 performance
    SSTab* SSTab2 = nullptr;              // on SSTab1 tab 1: 0 blanks, 1 standards, 2 samples
    SSTab* SSTab4 = nullptr;              // on SSTab1 tab 2: 0 precision, 1 DL, 2 test, 3 std blank

    // SSTab1 tab 0: conditions.
    QGroupBox* Frame9[1];
    FlexGrid* MSFlexGrid2 = nullptr;      // lamp grid
    VbComboBox* Combo1 = nullptr;
    VbTextBox* Text3 = nullptr;
    UpDown* UpDown2 = nullptr;
    QPushButton* cmdReElement = nullptr;
    QGroupBox* Frame17[1];
    VbTextBox* Text8[7];
    UpDown* UpDown4[7];
    QLabel* Label5[2];
    QLabel* Label22[1];
    QLabel* Label23[1];
    QLabel* Label32 = nullptr;
    QLabel* Label3[3];                    // 1 and 2 used
    QPushButton* cmdCondition = nullptr;
    QGroupBox* Frame15[1];
    VbOptionButton* Option1[3];
    QGroupBox* Frame14[1];
    VbOptionButton* Option4[2];
    QFrame* Line3 = nullptr;
    VbCheckBox* Check1[4];
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdSelfTest = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label31 = nullptr;

    // SSTab1 tab 1: sample measurement.
    QPushButton* btMeasure[2];
    QPushButton* btTestAll = nullptr;
    QPushButton* btSample = nullptr;
    QPushButton* btRC = nullptr;
    QPushButton* btReturn = nullptr;
    QLabel* Label45[2];
    QLabel* Label47[2];
    QLabel* Label48[2];
    QLabel* Label21[8];
    QLabel* Label46[8];

    // Result grids: index = GridKind (0 samples, 1 standards, 2 precision,
    // 3 detection limit, 4 instrument test, 5 standard blank, 6 sample blanks).
    FlexGrid* MSFlexGrid1[7];
    FlexGrid* MSFlexGrid3 = nullptr;      // repeat pane under the sample grid

    // SSTab2 tab 0: blanks.
    QGroupBox* Frame10[1];
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    VbOptionButton* Option2[2];
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame23 = nullptr;
    QLabel* Label36[8];
    QLabel* Label34[8];
    VbTextBox* Text2 = nullptr;

    // SSTab2 tab 1: standards.
    VbCheckBox* Check2[36];               // channel ch x 9 + point k
    VbTextBox* Text7 = nullptr;
    QLabel* Label14[4];
    QLabel* Label40[4];
    QLabel* Label7[8];
    QFrame* Picture7[3];                  // 0 precision, 1 DL, 2 curve summary
    QLabel* Label17[12];
    QLabel* Label20[20];
    QLabel* Label41[4];
    QLabel* Label11[4];
    QFrame* Line2[3];
    QGroupBox* Frame19[1];
    VbOptionButton* Option7[2];
    QLabel* Label49 = nullptr;
    VbComboBox* Combo3 = nullptr;
    QPushButton* CmdStdNh = nullptr;

    // SSTab2 tab 2: unknown samples.
    ClickFrame* ImageY = nullptr;         // splitter strip
    QWidget* PictureY = nullptr;          // drag bar of the splitter
    VbTextBox* Text9 = nullptr;
    VbComboBox* Combo5 = nullptr;
    QPushButton* Command1 = nullptr;

    // SSTab4 tabs.
    QLabel* Label33[12];                  // blank headings, 4 per tab 0..2
    QLabel* Label42[4];
    QLabel* Label43[4];
    QLabel* Label44[4];
    QGroupBox* Frame2[1];
    QLabel* Label6[4];
    VbTextBox* Text1[4];
    QGroupBox* Frame3[1];
    QLabel* Label29[1];
    VbComboBox* Combo2 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame4[2];
    QLabel* Label18[12];
    QLabel* Label12[11];                  // 0,1,2,3 precision; 5,6,8,10 DL
    QGroupBox* Frame5 = nullptr;
    QLabel* Label50[2];
    VbComboBox* Combo6 = nullptr;
    VbTextBox* Text6 = nullptr;
    QLabel* Label19[12];
    QGroupBox* Frame8[1];
    VbOptionButton* Option3[2];
    VbTextBox* Text4 = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* Label16[1];
    QPushButton* cmdTestCa = nullptr;
    QLabel* Label13[1];

    // Controls without a place on screen.
    VbTimer Timer1;                       // reply time-out clock
    VbTimer Timer2;                       // never enabled
    VbTimer Timer3;
    VbTimer Timer4;                       // settle clock of the four-byte cycle
    CommPort MSComm1;                     // the instrument's serial port
    CommonDialog* dlgCommonDialog = nullptr;

    // ------------------------------------------------- form-level variables
    uint8_t SplitterDragState = 0;
    int16_t LampEditCol = 0, LampEditRow = 0, LampEditOpen = 0;
    int16_t TestPosition = 0;
    int16_t EditCol[7] = {}, EditRow[7] = {};
    int16_t EditGrid = 0;
    int16_t ConditionsChanged = 0;
    int16_t ElementCheckCount = 0;
    int16_t FileLoadMode = 0;             // 0 first load, 1 after new file, 2 after open
    int16_t ChosenFileSaveFailed = 0;
    int16_t ClearingTable = 0;
    int16_t SelStartRow = 0;              // 0 = no range selected
    int16_t SelEndRow = 0;
    QString RestoreCopy[501][21];
    int16_t DeletedRowsSaved = 0;
    int16_t RemeasuredRowSaved = 0;
    int16_t RestoreRow = 0;
    int16_t FullAutoSampleRun = 0;
    int16_t StoredLoadCount = 0;          // stored measurements loaded from the file index
    int16_t RepeatPaneHighlightRow = 0;   // row of the repeat pane carrying the selection colour
    int16_t DetectLimitDone = 0;          // -1 while the DL run has the curve run measure standards
    int16_t SavedLampMode = 0;            // lamp mode at the last condition change
    int16_t RecalcAllRows = 0;            // -1 recalculate every sample row, 0 the selected ones
    int16_t CopyChartIndex = 0;           // chart last pressed with a mouse button
    // Window geometry of the last layout (twips).
    int32_t GridSplitRange = 0;           // height shared by the sample grid and the repeat pane
    int32_t DesktopWorkWidth = 0, DesktopWorkHeight = 0;

    // Other names under which parts of the program know the variables above.
    int16_t& FileLoadState = FileLoadMode;
    int16_t& FullAutoPending = FullAutoSampleRun;
    int16_t& SaveChosenFailed = ChosenFileSaveFailed;
    QString (&RestoreText)[501][21] = RestoreCopy;
    QString (&TempDeleteBackup)[501][21] = RestoreCopy;
    int16_t& RemeasuredRow = RestoreRow;
    int16_t& RestoreRowPending = RemeasuredRowSaved;
    int16_t& RedoSaved = RemeasuredRowSaved;
    int16_t& DeletedRowsPending = DeletedRowsSaved;
    int16_t& TempDeleteSaved = DeletedRowsSaved;
    int16_t& SelFirstRow = SelStartRow;
    int16_t& SelRowFirst = SelStartRow;
    int16_t& SelLastRow = SelEndRow;
    int16_t& SelRowLast = SelEndRow;

    // ------------------------------------------------- window and layout
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);
    void Form_Unload(int16_t& Cancel);
    void Form_Resize();
    void LayoutForInstrument(int16_t Channels);
    void Init_Grid(int16_t Index);        // result grids' layout

    // ------------------------------------------------------------ handlers
    // Menus.
    void CreateDataBase_Click();
    void LoadDataBase_Click();
    void DBFileIndex_Click();
    void SaveDataBase_Click();
    void SaveElse_Click();
    void ExcelasName_Click();
    void toExcel_Click();
    void ReInfo_Click();
    void menuPrintPreview_Click();
    void PrintCondition_Click();
    void PrintCurve_Click();
    void PrintResultData_Click();
    void PrintResultReport1_Click();
    void PrintRSD_Click();
    void PrintDL_Click();
    void PrintTest_Click();
    void PrintSetup_Click();
    void Exit_Click();
    void menuSetInstru_Click();
    void menuSamplerAuto_Click();
    void menuHgPast_Click();
    void menuSelfTest_Click();
    void menuRs232_Set_Click();
    void menuRs232Test_Click();
    void menuRs232Oder_Click();
    void ChannelB_Click();
    void menuHCLTest_Click();
    void menuHCLhistry_Click();
    void menuCondition_Click();
    void menuMeaCondition_Click();
    void menuReStd_Click();
    void menuPump_Click();
    void menuAutoSam_Click();
    void menuQCP_Click();
    void menuJust_Click();
    void MonitorShow_Click();
    void StartPrograme_Click();
    void menuUnBlank_Click();
    void menuStdBlank_Click();
    void standard_Click();
    void menuSample_Click();
    void RSD_Measure_Click();
    void DL_Measure_Click();
    void Sample_Test_Click();
    void menuClear_Click();
    void SoftOprate_Click();
    void AboutMenu_Click();
    // Popup menus.
    void menuAutoID_Click();
    void menuInsert_Click();
    void menuDelete_Click();
    void menuDeleteC_Click();
    void btXiShi_Click();
    void unBlankOne_Click();
    void menuCopy_Click();
    void RightPrint_Click();
    void RightClear_Click();
    void Show_Std_Repeat_Click();
    void Show_Hide_Repeat_Click();
    void LoadAll_Click();
    void DeleteIndexFile_Click();
    void PictureCopy_Click();
    void PrintSample_Click();
    void PrintAll_Click();
    void PrintA_Click();
    void PrintB_Click();
    void PrintC_Click();
    void PrintD_Click();
    void btRcAll_Click();
    void btRcOne_Click();
    void unblkReTest_Click();
    // Toolbar and tabs.
    void tbToolBar_ButtonClick(int Button);
    void SSTab1_Click(int16_t PreviousTab);
    void SSTab2_Click(int16_t PreviousTab);
    void SSTab4_Click(int16_t PreviousTab);
    // Condition panel and lamps.
    void Text8_Change(int16_t Index);
    void Text8_KeyPress(int16_t Index, int16_t& KeyAscii);
    void UpDown4_Change(int16_t Index);
    void UpDown4_DownClick(int16_t Index);
    void UpDown4_UpClick(int16_t Index);
    void cmdReElement_Click();
    void Combo1_Click();
    void Combo1_KeyPress(int16_t& KeyAscii);
    void Combo1_LostFocus();
    void Text3_Change();
    void Text3_KeyPress(int16_t& KeyAscii);
    void UpDown2_Change();
    void MSFlexGrid2_Click();
    void Option1_Click(int16_t Index);
    void Check1_Click(int16_t Index);
    void Option4_Click(int16_t Index);
    // Results.
    void btRC_Click();
    void btReturn_Click();
    void Text7_KeyPress(int16_t& KeyAscii);
    void Text9_KeyPress(int16_t& KeyAscii);
    void Text9_LostFocus();
    void Text9_MouseDown(int Button, int Shift, float X, float Y);
    void Text9_DblClick();
    void Text2_Change();
    void Text2_KeyPress(int16_t& KeyAscii);
    void Combo5_KeyPress(int16_t& KeyAscii);
    void Text4_KeyPress(int16_t& KeyAscii);
    void UpDown1_Change();
    void Text6_KeyPress(int16_t& KeyAscii);
    void btMeasure_Click(int16_t Index);
    void btTestAll_Click();
    void btSample_Click();
    void cmdCondition_Click();
    void CmdPrint_Click();
    void CmdSelfTest_Click();
    void CmdStdNh_Click();
    void cmdTestCa_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void ImageY_MouseDown(int Button, int Shift, float X, float Y);
    void ImageY_MouseMove(int Button, int Shift, float X, float Y);
    void ImageY_MouseUp(int Button, int Shift, float X, float Y);
    void Check2_Click(int16_t Index);
    void Option2_Click(int16_t Index);
    void Option7_Click(int16_t Index);
    void Combo3_Click();
    void Combo6_Click();
    void Timer1_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void MSFlexGrid1_Click(int16_t Index);
    void MSFlexGrid1_MouseDown(int16_t Index, int Button, int Shift, float X, float Y);
    void MSFlexGrid1_MouseUp(int16_t Index, int Button, int Shift, float X, float Y);
    void MSFlexGrid3_Click();
    void Picture2_MouseDown(int16_t Index, int Button, int Shift, float X, float Y);
    void Picture4_Click(int16_t Index);

    // ------------------------------------- procedures defined by subsystems
    // Runs and readings.
    void MeasureByTab();
    void MeasureSamples();
    void MeasureStdBlank(uint8_t Grid);
    void MeasureStdCurve();
    void MeasurePrecision();
    void MeasureDetectLimit();
    void MeasureInstrumentTest();
    void MeasureSampleBlank();
    void StartSampleBlankOnTab();
    void MeasureRow(uint8_t Grid, int16_t Row, int16_t Position);
    // The reading displays return true when the reading became the row's
    // (or the replicate's) result, false when the result already there was
    // kept (an overwrite declined, a check reading of a standard).
    bool ShowReading(uint8_t Grid, int16_t Row, uint8_t Channel);
    void WashAfterEmergencyStop(uint8_t Grid, int16_t Row, int16_t Position);
    bool ShowStdRepeat(int16_t StdNo, int16_t RepeatNo, uint8_t Channel);
    bool ShowSampleRepeat(int16_t Row, int16_t RepeatNo, uint8_t Channel);
    float ResultStatistics(int16_t Kind, uint8_t Channel, int16_t Count);
    float SampleConcWithFactors(int16_t Row, uint8_t Channel);
    void RunWashing(uint8_t Mode);
    void WashSampleSystem();
    void WaitTwoSeconds();
    QString TimeText();
    // Lamps.
    void IdentifyLamps();
    void ApplyElementDefaults(uint8_t Channel);
    void CommitLampGridEdit();
    void HideLampGridEditors();
    void StoreLampGridCell(int16_t Col, int16_t Row);
    // Grids.
    void SelectGridCell(int16_t Index);
    // False when nothing was committed (the file may not be written).
    bool CommitGridEdit(int16_t Index);
    // CommitGridEdit for a click elsewhere: a failure is told, not passed on.
    bool CommitOpenEdit(int16_t Index);
    // Hides the in-place editor of a grid (gkSamples, gkStandards,
    // gkSampleBlanks) and marks it closed.
    void CloseGridEditor(int16_t Index);
    // Closes every grid's in-place editor, the lamp grid's too, committing
    // nothing: run whenever the window is loaded from a file, so that no
    // edit begun in one file is committed into the next.
    void DropGridEdits();
    void SetGridRowNumber(int16_t RowNo, int16_t Grid);
    void ApplyPendingRowNumber();
    void ClearCurrentTable();
    // Sample files.
    bool FileExists(const QString& FileName);
    void Clear_DataBase(const QString& fnl, const QString& ct);
    void ClearAllTables();
    void SaveToChosenFile();
    void NewFileFromTemplate();
    void RelabelFileName(const QString& NewName, const QString& OldName);
    void SaveAllConditions(const QString& FileName);
    void LoadAllConditions();
    void LoadAllData();
    void LoadCondition(const QString& FileName);
    void SaveCondition(const QString& FileName);
    void LoadMeasureCondition(const QString& FileName);
    void SaveMeasureCondition(const QString& FileName);
    void LoadFIACondition(const QString& FileName);
    void LoadCurve(const QString& FileName);
    void SaveCurve(const QString& FileName, uint8_t Channel, int16_t StdNo);
    void DeleteCurvePoint(const QString& FileName, uint8_t Channel, int16_t StdNo);
    void LoadBlankData(const QString& FileName);
    void SaveBlankData(const QString& FileName, int16_t Row);
    void LoadRSDResult(const QString& FileName);
    void SaveRSDResult(const QString& FileName, int16_t Row);
    void LoadDLResult(const QString& FileName);
    void SaveDLResult(const QString& FileName, int16_t Row);
    void LoadSampleTest(const QString& FileName);
    void SaveSampleTest(const QString& FileName, int16_t Row);
    void LoadRepeatSample(const QString& FileName);
    void LoadRepeatStd(const QString& FileName);
    void LoadSamplePara(const QString& FileName);
    void LoadSamplesMeasure(const QString& FileName);
    // Reports and export.
    void ExportToExcel();
    uint8_t FindUnitIndex(const QString& UnitName);
    QString SetReportDataSource(const QString& ConnectString);
    // Dialogs.
    void ShowInstrumentSetup();
    void ShowCommandConditionForm();

    // Lamp register, editors, working lamps and merge.
    void ClearResults(uint8_t Grid);

    // Start-up, activation, shutdown and file commands.
    bool FirstActivationDone = false;     // the untitled file was renewed (once per program run)
    int ActivationDepth = 0;              // activations running, nested ones included
    void ShowCurrentFile();               // Label31 and the title bar show SampleFilePath
    // Every command that writes to the current sample file asks this first:
    // when the file may not be written now (read in part, read-only, gone;
    // SampleFileWriteRefusal) it says why and what to do, marks the title and
    // returns true, and the command does nothing.
    bool RefuseProtectedFileWrite();
    // The same for a run, which is then cancelled (RunCancelled) before it
    // sends anything: no reading is taken that could not be stored.
    bool RefuseRunOnProtectedFile();
    // After a whole load: a file the program may not write is told at once.
    void ReportReadOnlyAtOpen();
    void RenewUntitledFile();
    void OpenDayFile();
    bool SaveCopyAs();                    // save as; true when a copy was written
    // The save's dialog loop and copy. WindowConditions: a file read in part
    // takes the condition set-up of the window into its copy (the commit that
    // asked for a new file writes it so into a copy of a whole file).
    bool SaveUnderChosenName(bool ProposeCurrent, bool MakeBackup, bool WindowConditions = false);
    std::optional<QString> AskSampleFileName(bool OpenDialog, const QString& Title, const QString& Filter,
                                             const QString& InitialName, std::optional<int> Flags);
    bool ConfirmUntitledTarget(const QString& Path);
    void ResetWindowForFile(int16_t Mode, const QString& Path);
    void ClearResultDisplay();
    // Loads the conditions and data of the current sample file (running
    // AfterConditions between the two), tells the operator of the tables it
    // could not read whole and leaves such a file unwritten; true when the
    // file loaded whole (it is then writable).
    bool LoadSampleFileTables(const std::function<void()>& AfterConditions = {});
    // The same loads without a word: the caller holds the UnreadTables that
    // learns what could not be read.
    void ReadSampleFileTables(const std::function<void()>& AfterConditions = {});
    // Runs the loaders of the tables in order on Path; a loader that throws
    // has its table noted (UnreadTables) and ends the run by passing the
    // failure on, the tables of the steps after it noted as not read.
    struct TableLoadStep {
        const char* Table;
        void (frmMain::*Load)(const QString&);
        const char* AlsoReads = nullptr;   // a further table its loader reads, if any
    };
    using TableLoads = std::span<const TableLoadStep>;
    void RunTableLoads(const QString& Path, TableLoads Steps);
    void RunTableLoads(const QString& Path, std::initializer_list<TableLoadStep> Steps)
    {
        RunTableLoads(Path, TableLoads(Steps.begin(), Steps.size()));
    }
    // The steps of LoadAllConditions and LoadAllData.
    static TableLoads ConditionLoads();
    static TableLoads DataLoads();
    // One stage of a file's load: what runs first (may be empty), then a
    // group of table loads.
    struct TableLoadStage {
        std::function<void()> First;
        TableLoads Steps;
    };
    // Runs the stages in order on Path. A stage that fails ends the load: its
    // table is noted as read in part, and every table after it, of its own
    // stage and of the later ones, as not read. False when a stage failed.
    bool RunTableLoadStages(const QString& Path, std::initializer_list<TableLoadStage> Stages);
    // After a load of Path: tells the operator which tables could not be read
    // whole or were not read and keeps a sample file unwritten until it is
    // saved under another name. Nothing happens when every table was read.
    void ReportTablesNotRead(const QString& Path, const UnreadTables& Unread);
    // The save under a new name of a current sample file read in part: writes
    // a copy without the records that could not be read, loads the window from
    // it and makes it current; true when it did. A target the program may not
    // write is told first, and nothing is made.
    bool SaveReadableCopy(const QString& From, const QString& To, bool MakeBackup, bool WindowConditions);
    // Resets the window for the sample file Path as the open command does
    // (link state and FurnaceLit kept), Path current.
    void ResetWindowForOpenedFile(const QString& Path, int16_t FurnaceLit);

    // Sample table maintenance.
    // What "恢复" needs to know of each held row (RestoreCopy): the sample
    // file and the sample ID it was taken from, and for a temporarily
    // deleted row its factors (SampleCoef, SampleCy, SampleVolume, SampleX,
    // AutoXSrate). A held row is put back only onto that same sample.
    QString HeldRowFile[501];
    QString HeldRowName[501];
    float HeldRowFactors[501][5] = {};
    void NoteHeldRow(int16_t Row);        // the current file and Row's sample ID
    // Row still holds that sample in that file; EmptyRowToo: or is empty.
    bool HeldRowFits(int16_t Row, bool EmptyRowToo) const;
    // Renumbers the held rows and the overwritten row: NewRow gives the
    // new row number (indexed by the old one, 0..500), 0 for a row that is
    // gone (its copy is dropped).
    void MoveHeldRows(const QVector<int16_t>& NewRow);
    void EmptyHeldRows();
    // Message for a sample-file write that failed: Text, then the file's
    // name on a line of its own.
    void ReportUnsavedSampleFile(const QString& What);
    int16_t SelRowCount = 0;              // rows of the remembered sample range
    int16_t CtrlSelActive = 0;            // -1 after a Ctrl selection
    int16_t EditOpen[7] = {};             // 1 while an editor of grid k is pending
    int16_t& LastGrid = EditGrid;
    bool IsSampleRowMarked(int16_t Row) const;
    void MarkSampleRow(int16_t Row, bool On);
    void UnmarkAllSampleRows();
    void MarkSampleRows(int16_t First, int16_t Last);
    void RefreshStdRepeatWindow(int16_t Row);
    void OpenGridPopup(QMenu* Menu);      // a context menu at the pointer, until closed

    // Sample dialogs.

    // Runs.
    // The detection limits of the channels in use from RepeatSD and the
    // current curve's slope, into DlValue and the detection-limit page.
    void ShowDetectLimits();

    // Main window commands and condition panel.
    // Time axis of the signal chart: delay at its start, delay + reading at its end.
    void ShowTimeAxis();
    // Leaving the condition tab: false when refused or undone (tab 0 again).
    bool CommitConditions();
    QString WorkingLampRefusal() const;   // message when no working lamp is chosen
    void RevertConditionChange();         // back to the committed elements and the file's conditions
    void ShowConditionSummary();          // summary line and blank labels of the measuring tabs
    void ReportSampleFileFailure();       // one message for a failed read or write of the sample file
    static QString HelpFile();            // the manual, once asked for from the help menu
    void OpenHelpFile();                  // opens it with the desktop (F1 does the same)
    class QShortcut* helpKey_ = nullptr;
    int16_t panelReset_ = -1;              // panel box whose text is being put back

    // Older multi-file databases.

    // Reports, settings, preview and export.
    // Shows the channel popup "PrintSample" at the mouse and waits for it to
    // close; the chosen item's handler has run when it returns (Escape
    // leaves PrintChannel as it was).
    void ShowPrintSamplePopup();

    // Diagnostics.

    // Geometry of the window in twips (the splitter and layout use them).
    int ScaleHeightTw() const;
    int ScaleWidthTw() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    frmMain();
    ~frmMain() override;
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void BuildCharts();
    void BuildConditionTab();
    void BuildSampleTab();
    void BuildPerformanceTab();
    void ConnectEvents();
    bool built_ = false;
    bool resizing_ = false;
};
