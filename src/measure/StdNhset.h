#pragma once
// The fit-order dialog "曲线拟合次数设定": per channel a list with
// "一次拟合" (linear) and "二次拟合" (quadratic); "确定" stores the orders
// in vm.CurveType and refits and redraws the curves, "取消" changes nothing.
#include <QDialog>

#include "platform/FormInstance.h"

class QGroupBox;
class QLabel;
class QPushButton;
class VbComboBox;

class StdNhset : public QDialog, public FormInstance<StdNhset> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1[4];
    VbComboBox* Combo1[4];
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    friend class FormInstance<StdNhset>;
    StdNhset();
};
