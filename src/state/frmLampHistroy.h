#pragma once
// The lamp register "空芯阴极灯历史记录": one grid row per hollow-cathode
// lamp with its element, number, cathode type, rated life, use so far, state,
// channel and remark, kept in table LampHistroy.
#include <QDialog>

#include "platform/FormInstance.h"

class FlexGrid;
class QLabel;
class QPushButton;
class VbComboBox;
class VbTextBox;

class frmLampHistroy : public QDialog, public FormInstance<frmLampHistroy> {
    Q_OBJECT
public:
    FlexGrid* MSFlexGrid1 = nullptr;   // 501 rows x 9 columns
    VbComboBox* Combo3 = nullptr;      // element editor, column 1 (any text)
    VbComboBox* Combo1 = nullptr;      // state editor, column 6
    VbComboBox* Combo2 = nullptr;      // channel editor, column 7
    VbTextBox* Text1 = nullptr;        // editor of columns 2, 3, 4 and 8
    QPushButton* cmdOK = nullptr;      // "保  存"
    QPushButton* cmdClear = nullptr;   // "清  空"
    QPushButton* cmdDelete = nullptr;  // "删  除"
    QPushButton* cmdCancel = nullptr;  // "关  闭"
    QLabel* Label1 = nullptr;

    // Form-level variables, 0 at every opening.
    int16_t SelectedRow = 0;           // grid row of the last click, 0 none
    uint8_t EditOpen = 0;              // 1 while an editor is open
    int16_t EditRow = 0, EditCol = 0;  // the cell being edited

    void Form_Load();
    void MSFlexGrid1_Click();
    void BeginCellEdit();
    void EndCellEdit();
    void Combo1_KeyPress(int16_t& KeyAscii);
    void Combo2_KeyPress(int16_t& KeyAscii);
    void Combo3_KeyPress(int16_t& KeyAscii);
    void Text1_KeyPress(int16_t& KeyAscii);
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    static uint8_t ChannelIndex(const QString& Text);

private:
    friend class FormInstance<frmLampHistroy>;
    frmLampHistroy();
    void EditorEnter(int16_t& KeyAscii, QWidget* editor);
    void FillRowDefaults(int row);
    void HideEditors();
};
