#pragma once
// The replicate positions "设置样品位置" of the current sample row.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class FlexGrid;
class QLabel;
class QPushButton;
class VbTextBox;

class frmAutoSample : public QDialog, public FormInstance<frmAutoSample> {
    Q_OBJECT
public:
    FlexGrid* MSFlexGrid1 = nullptr;
    VbTextBox* Text1 = nullptr;           // position editor (column 2)
    QPushButton* CmdSave = nullptr;       // "保存样品位置"
    QPushButton* cmdCancel = nullptr;     // "关闭"
    QLabel* Image1 = nullptr;

    int16_t EditOpen = 0;
    int16_t EditRow = 0;
    int16_t EditCol = 0;

    void Form_Load();
    void MSFlexGrid1_Click();
    void BeginCellEdit();
    void EndCellEdit();
    void Text1_KeyPress(int16_t& KeyAscii);
    void CmdSave_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormInstance<frmAutoSample>;
    frmAutoSample();
    int row_ = 0;  // index of the current sample row
};
