#pragma once
// The sample blank choice "空白选择": one of the ten sample blanks, or the
// mean of the parallel blanks (names beginning with "平行"), becomes the
// blank subtracted from sample intensities (SampleBlankIF).
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class FlexGrid;
class QLabel;
class QPushButton;
class VbCheckBox;

class UnBlankSelect : public QDialog, public FormInstance<UnBlankSelect> {
    Q_OBJECT
public:
    FlexGrid* MSFlexGrid1 = nullptr;
    VbCheckBox* Check1[11] = {};          // rows 1..10; 10 = mean of the parallel blanks
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;      // "确定"
    QPushButton* Command2 = nullptr;      // "取消"

    void Form_Load();
    void Check1_Click(int16_t Index);
    void Command1_Click();
    void Command2_Click();

    // Shows the choice modally, its list built from the blanks in force at
    // this moment. The opener then reads BlankChosen and SampleBlankIF.
    static void ShowModal();
    // The sample-blank run's preselection of the parallel mean: the next
    // showing ticks the mean's box when parallel blanks exist.
    static void PreselectParallelMean() { preselectMean_ = true; }
    static bool ParallelMeanPreselected() { return preselectMean_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormInstance<UnBlankSelect>;
    UnBlankSelect();
    void close_();
    static inline bool preselectMean_ = false;
};
