#pragma once
// The lamp stability test: conditions, a strip chart of the chosen channel's
// lamp signal, the point list, and result files of its own.
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <cstdint>

#include "platform/FormInstance.h"
#include "platform/VbControls.h"

class FlexGrid;
class PictureBox;

class CheckHCLForm : public QDialog, public FormInstance<CheckHCLForm> {
    Q_OBJECT
public:
    static constexpr int kMaxPoints = 600;
    static constexpr int kPointsPerMinute = 20;
    static constexpr int kPointSpacingMs = 3000;

    FlexGrid* MSFlexGrid1 = nullptr;  // point list
    PictureBox* Picture1 = nullptr;   // chart
    VbComboBox* Combo1[2];            // 0 channel, 1 element
    VbTextBox* Text1[5];              // PMT, time, total current, aux current, full scale
    QPushButton* Command1[4];         // start, stop, save, open
    QPushButton* CancelButton = nullptr;

    // Test conditions.
    uint8_t Channel = 0;
    QString Element;
    int16_t PMT = 200;
    uint8_t MeasureTime = 10;
    int16_t MainCurrent = 80;
    uint8_t SubCurrent = 50;
    int16_t MaxIF = 10000;
    uint8_t MeasureStandard = 0;
    QString LampTestFile;             // current result file
    int16_t PointCount = 0;
    int16_t StopRequested = 0;
    // Statistics of the last test (shown on the chart).
    double MeanValue = 0, MaxValue = 0, MinValue = 0, DriftValue = 0, NoiseValue = 0;

    void Form_Load();
    void Picture1_Paint();
    void Command1_Click(int16_t Index);
    bool ValidateHCLInputs();
    void ShowHCLInputs();
    bool CreateHCLResultFile(const QString& FileName);
    void Clear_DataHCL(const QString& fnl, const QString& ct);
    bool Save_DataHCL(const QString& fnl);
    void Load_DataHCL(const QString& fnl);
    void CancelButton_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class FormInstance<CheckHCLForm>;
    CheckHCLForm();
    void RunTest();
    bool ReadPoint(int32_t& value);
    void DrawPoint(int n, int32_t value, int32_t previous);
    void ShowStatistics();
    void SaveClick();
    void OpenClick();
};
