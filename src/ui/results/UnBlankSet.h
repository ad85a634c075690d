#pragma once
// The sample blank definitions "设置样品空白": names and autosampler
// positions of up to ten sample blanks and the readings taken of each.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class FlexGrid;
class QGroupBox;
class QLabel;
class QPushButton;
class VbTextBox;

class UnBlankSet : public QDialog, public FormInstance<UnBlankSet> {
    Q_OBJECT
public:
    FlexGrid* MSFlexGrid1 = nullptr;
    VbTextBox* Text3 = nullptr;           // name editor (column 1)
    VbTextBox* Text1 = nullptr;           // position editor (column 2)
    QGroupBox* Frame1 = nullptr;
    VbTextBox* Text2 = nullptr;           // readings per blank
    QLabel* Label1[2] = {};
    QPushButton* Command1 = nullptr;      // "确定"
    QPushButton* Command2 = nullptr;      // "取消"
    QPushButton* Command3 = nullptr;      // "全部清除"

    int16_t EditOpen = 0;
    int16_t EditRow = 0;
    int16_t EditCol = 0;

    void Form_Load();
    void MSFlexGrid1_Click();
    void BeginCellEdit();
    void EndCellEdit();
    void Text1_KeyPress(int16_t& KeyAscii);
    void Text3_KeyPress(int16_t& KeyAscii);
    void Text2_KeyPress(int16_t& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormInstance<UnBlankSet>;
    UnBlankSet();
    // Default position of a named row: the blank position for row 1, the
    // row above plus 1 for a later row.
    int defaultPosition(int row) const;
    // Enter in a cell editor: commit, then the editor of the cell below.
    void enterInEditor();
};
