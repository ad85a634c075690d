#pragma once
// The signal monitor: the lamp signals of the channels drawn live, with the
// furnace's ignition in step with the main window.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <cstdint>
#include <vector>

#include "platform/FormInstance.h"
#include "platform/VbControls.h"

class PictureBox;

class frmMonitor : public QDialog, public FormInstance<frmMonitor> {
    Q_OBJECT
public:
    // Toolbar buttons.
    enum : int { btnIgnition = 1, btnStart = 2, btnStop = 3, btnClear = 4 };
    static constexpr int kMaxPoint = 30000;   // points 0..kMaxPoint per channel

    VbToolBar* Toolbar1 = nullptr;
    PictureBox* Picture2 = nullptr;    // the plot
    QLabel* Label2[3];                 // 0 top of the scale, 1 "0", 2 span in minutes
    QGroupBox* Frame1 = nullptr;       // "参数设置"
    QSlider* Slider1[2];               // 0 zoom 1..10, 1 span 1..30 minutes
    QGroupBox* Frame2 = nullptr;       // "通道参数"
    QLabel* Label4[8];                 // 0..3 "A信号：".., 4..7 elements
    QLabel* Label3[4];                 // values
    ClickFrame* Picture3[4];           // colour swatches

    std::vector<float> MonitorPoints[4];
    int32_t MonitorValues[4] = {};
    int32_t MonitorReadingCount = 0;
    int32_t MonitorPointCount = 0;
    int16_t MonitorStopFlag = 0;

    void Form_Load();
    void Form_Unload(int16_t& Cancel);
    void Toolbar1_ButtonClick(int Button);
    bool ReadMonitorSignal();
    void Monitor_Paint(int32_t mn);
    void Picture2_Paint();
    void Slider1_Change(int16_t Index);
    void Picture3_Click(int16_t Index);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class FormInstance<frmMonitor>;
    frmMonitor();
    void Ignite();
    void Run();
    void Stop();
    void Clear();
    void AdvancePoint();
    bool Running() const;
    int goodReadings_ = 0;
    bool unloaded_ = false;
};
