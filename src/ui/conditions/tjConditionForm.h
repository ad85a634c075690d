#pragma once
// The recommended-conditions dialog "推荐条件设置及选择": eleven element rows
// of instrument conditions per analysis industry, kept in the library file
// (ConditionLibrary). A modal form, created for each opening: building it
// runs Form_Load (fills the grid, lists the industries, creates the library
// when it is missing).
#include <QDialog>
#include <QString>
#include <cstdint>

#include "platform/VbControls.h"

class FlexGrid;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class tjConditionForm : public QDialog {
    Q_OBJECT
public:
    explicit tjConditionForm(QWidget* parent = nullptr);

    QTreeWidget* ListView1 = nullptr;     // industries: "类别", "序号", ""
    QGroupBox* Frame1[2] = {};
    QLabel* Label1[4] = {};               // (0), (3) captions; (1) industry, (2) element
    FlexGrid* MSFlexGrid1 = nullptr;      // 12 x 13
    VbTextBox* txtEdit = nullptr;         // in-place editor of the grid's cells
    QPushButton* Command1[4] = {};        // 选择行业类别, 编辑元素, 保存, 选择并调入参数
    QPushButton* OKButton = nullptr;      // "返回"

    // Form state, fresh at every opening.
    QString SelectedIndustry;             // the industry last clicked in the list
    int16_t SelectedElementRow = -1;      // the grid row last clicked
    int16_t EditsUnsaved = 0;             // -1 after an edit, 0 after a save
    QString LoadedIndustry;               // the industry whose rows the grid holds
    int16_t EditRow = 0, EditCol = 0;     // cell of the in-place editor
    bool EditOpen = false;

    void Form_Load();
    void ListView1_ItemClick(QTreeWidgetItem* item);
    void MSFlexGrid1_Click();
    void Command1_Click(int Index);
    void OKButton_Click();
    void CreateConditionDatabase();
    void IndustryChosen(const QString& Industry);
    void SaveIndustryConditions(const QString& Industry);
    void ShowConditionRow(int16_t Row);
    void ReadConditionRow(int16_t Row);
    void ShowSelectedElement();
    // The in-place editor: opens over the clicked cell, Enter (or a click on
    // another cell) takes its text into the cell.
    void txtEdit_KeyPress(int16_t& KeyAscii);
    void CommitCellEdit();

protected:
    void reject() override;                   // Esc acts as "返回"
    void closeEvent(QCloseEvent* e) override; // the close box closes at once

private:
    void buildForm();
    void listIndustries();
};
