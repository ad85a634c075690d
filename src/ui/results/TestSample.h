#pragma once
// The question "提示" of the unknown-sample run: measure sequentially from
// the current sample, only the selected samples, or not at all. It answers
// in TestSampleMode (1, 0 or 2).
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class QGroupBox;
class QPushButton;
class VbOptionButton;

class TestSample : public QDialog, public FormInstance<TestSample> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    VbOptionButton* Option1[2] = {};      // 0 sequentially, 1 only the selected rows
    QPushButton* Command1 = nullptr;      // "确定"
    QPushButton* Command2 = nullptr;      // "取消" (Esc)

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class FormInstance<TestSample>;
    TestSample();
};
