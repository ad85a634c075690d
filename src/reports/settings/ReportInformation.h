#pragma once
// The report settings dialog "报告": header texts, report columns, decimal
// places, report style and print range of the sample reports; stores them in
// the current sample file and prints the sample analysis report and the
// working-conditions report.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class QGroupBox;
class QLabel;
class QPushButton;
class SSTab;
class VbCheckBox;
class VbOptionButton;
class VbTextBox;

class ReportInformation : public QDialog, public FormInstance<ReportInformation> {
    Q_OBJECT
public:
    SSTab* SSTab1 = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame1_1 = nullptr, *Frame3 = nullptr;
    QGroupBox *Frame5 = nullptr, *Frame6 = nullptr, *Frame4_0 = nullptr, *Frame8 = nullptr;
    VbTextBox* Text1[12] = {};
    VbCheckBox* Check1[14] = {};
    VbCheckBox* Check2 = nullptr;
    VbTextBox* Text2[5] = {};
    VbOptionButton* Option1[2] = {};   // 0 "单元素格式", 1 "多元素格式"
    VbOptionButton* Option2[2] = {};   // 0 "全部打印", 1 "打印样品范围"
    VbTextBox* Text3 = nullptr;
    QLabel* RangeHint = nullptr;
    QPushButton *PrintSamCondition = nullptr, *PrintSample = nullptr, *SaveButton = nullptr,
                *CancelButton = nullptr;

    void Form_Load();
    void Text1_Change(int16_t Index);
    void Text2_Change(int16_t Index);
    void Text2_KeyPress(int16_t Index, int16_t& KeyAscii);
    void Text3_KeyPress(int16_t& KeyAscii);
    void Option1_Click(int16_t Index);
    void Option2_Click(int16_t Index);
    void SaveButton_Click();
    void PrintSample_Click();
    void PrintSamCondition_Click();
    void CancelButton_Click();

protected:
    void reject() override;   // Esc and the close box
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormInstance<ReportInformation>;
    ReportInformation();
    void BuildReportTab();
    void BuildSettingsTab();
    // The boxes' texts, switches and places into the report settings.
    void CopyDialogToSettings();
    // The last accepted text of each decimal-places box.
    QString placesText_[5];
};
