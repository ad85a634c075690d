#pragma once
// The autosampler dialog "自动进样器选择": chooses the sampler type and keeps
// it in the configuration database for the next start.
#include <QDialog>

#include "platform/FormInstance.h"

class QComboBox;
class QGroupBox;
class QPushButton;

class frmSamplerAuto : public QDialog, public FormInstance<frmSamplerAuto> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;  // "确定"
    QPushButton* Command2 = nullptr;  // "取消"

    void Form_Load();
    void Combo1_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FormInstance<frmSamplerAuto>;
    frmSamplerAuto();
};
