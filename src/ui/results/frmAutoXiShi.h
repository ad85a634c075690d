#pragma once
// The dilution ratio "输入稀释倍数" of the on-line dilution: a whole number
// from 1 to 100, handed back in AutoDiluteRatio; "取消" sets AbortFlag.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class QGroupBox;
class QLabel;
class QPushButton;
class VbTextBox;

class frmAutoXiShi : public QDialog, public FormInstance<frmAutoXiShi> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    VbTextBox* Text1 = nullptr;           // the ratio, at most three digits
    QLabel* Label1 = nullptr;             // "自动稀释样品的范围是1-100倍"
    QPushButton* Command1 = nullptr;      // "确定" (Enter)
    QPushButton* Command2 = nullptr;      // "取消"

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Text1_KeyPress(int16_t& KeyAscii);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class FormInstance<frmAutoXiShi>;
    frmAutoXiShi();
    bool answered_ = false;
};
