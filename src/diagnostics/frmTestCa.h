#pragma once
// Drift and noise of an instrument-test series, from the main window's
// instrument-test grid.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

#include "platform/FormInstance.h"
#include "platform/VbControls.h"

class frmTestCa : public QDialog, public FormInstance<frmTestCa> {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    VbTextBox* Text1 = nullptr;       // N, the readings to evaluate
    QPushButton* Command1 = nullptr;  // "计  算"
    QGroupBox* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2[4];                // "A道：" ..
    QLabel* Label5[8];                // 0..3 drift, 4..7 noise

    void Form_Load();
    void Command1_Click();
    void Text1_KeyPress(int16_t& KeyAscii);

private:
    friend class FormInstance<frmTestCa>;
    frmTestCa();
};
