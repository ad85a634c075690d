// frmCondition: the map from the controls' events to the form's handlers, and
// the handlers whose behaviour is still to come (empty for now).
#include "ui/conditions/frmCondition.h"

#include "platform/FlexGrid.h"

#include <QPushButton>

void frmCondition::connectHandlers()
{
    connect(cmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });

    // Option buttons: the switch handlers run on the operator's choice and on
    // a choice made from code, but not while the fill shows the stored state.
    auto options = [this](VbOptionButton* const* buttons, int count, void (frmCondition::*handler)(int)) {
        for (int i = 0; i < count; ++i) {
            if (!buttons[i]) continue;
            connect(buttons[i], &VbOptionButton::Click, this, [this, i, handler] {
                if (!Filling) (this->*handler)(i);
            });
        }
    };
    options(Option1, 5, &frmCondition::Option1_Click);
    options(Option2, 2, &frmCondition::Option2_Click);
    options(Option3, 2, &frmCondition::Option3_Click);
    options(Option6, 2, &frmCondition::Option6_Click);
    options(Option10, 2, &frmCondition::Option10_Click);
    options(Option11, 2, &frmCondition::Option11_Click);

    connect(Text5, &VbTextBox::Change, this, [this] { Text5_Change(); });
    connect(Text7, &VbTextBox::Change, this, [this] { Text7_Change(); });
    connect(UpDown2, &UpDown::Change, this, [this] { UpDown2_Change(); });
    connect(UpDown5, &UpDown::Change, this, [this] { UpDown5_Change(); });
    for (int i = 0; i < 7; ++i) {
        connect(Text9[i], &VbTextBox::Change, this, [this, i] { Text9_Change(i); });
        connect(UpDown7[i], &UpDown::Change, this, [this, i] { UpDown7_Change(i); });
        connect(Text9[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text9_KeyPress(i, k); });
    }
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });

    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
    connect(Combo1, &VbComboBox::KeyPress, this, [this](int16_t& k) { Combo1_KeyPress(k); });
    for (int i = 0; i < 5; ++i)
        connect(Combo5[i], &VbComboBox::KeyPress, this, [this, i](int16_t& k) { Combo5_KeyPress(i, k); });
    for (int i = 0; i < 2; ++i) {
        connect(Text2[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text2_KeyPress(i, k); });
        connect(Text4[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text4_KeyPress(i, k); });
    }
    connect(Text3, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text3_KeyPress(k); });
    connect(Text5, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text5_KeyPress(k); });
    connect(Text7, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text7_KeyPress(k); });
    for (int i = 0; i < 4; ++i)
        connect(Text8[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text8_KeyPress(i, k); });
    connect(Text12, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text12_KeyPress(k); });
    for (int i = 0; i < 7; ++i)
        connect(Text13[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text13_KeyPress(i, k); });
    for (int i = 0; i < 8; ++i) {
        connect(Text20[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text20_KeyPress(i, k); });
        connect(Text20[i], &VbTextBox::LostFocus, this, [this, i] { Text20_LostFocus(i); });
    }
    connect(Text22, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text22_KeyPress(k); });
    connect(Text22, &VbTextBox::LostFocus, this, [this] { Text22_LostFocus(); });
    for (int i = 0; i < 8; ++i) {
        if (!Text25[i]) continue;
        connect(Text25[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text25_KeyPress(i, k); });
        connect(Text25[i], &VbTextBox::LostFocus, this, [this, i] { Text25_LostFocus(i); });
    }
}

void frmCondition::reject()
{
    // Esc closes the dialog the way the close box does.
    close();
}

// Handlers whose behaviour comes with the saving, pump-programme editing,
// injection-parameter checks and input rules of the dialog.
void frmCondition::CmdSave_Click() {}
void frmCondition::cmdOK_Click() {}
void frmCondition::Command1_Click() {}
void frmCondition::Command6_Click() {}
void frmCondition::Form_Unload(int16_t& Cancel) { Q_UNUSED(Cancel); }
void frmCondition::Option1_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Option2_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Option3_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Option6_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Option10_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Option11_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Text5_Change() {}
void frmCondition::Text7_Change() {}
void frmCondition::Text9_Change(int Index) { Q_UNUSED(Index); }
void frmCondition::UpDown2_Change() {}
void frmCondition::UpDown5_Change() {}
void frmCondition::UpDown7_Change(int Index) { Q_UNUSED(Index); }
void frmCondition::MSFlexGrid1_Click() {}
void frmCondition::BeginPumpCellEdit() {}
void frmCondition::CommitPumpCellEdit() {}
void frmCondition::ValidateFlowInjectionParam(int16_t Index) { Q_UNUSED(Index); }
void frmCondition::ValidateSequentialInjectionParam(int16_t Index) { Q_UNUSED(Index); }
void frmCondition::ValidateTransferPumpSpeed(int16_t Index) { Q_UNUSED(Index); }
void frmCondition::Text1_KeyPress(int16_t& KeyAscii) { Q_UNUSED(KeyAscii); }
void frmCondition::Combo1_KeyPress(int16_t& KeyAscii) { Q_UNUSED(KeyAscii); }
void frmCondition::Text2_KeyPress(int Index, int16_t& KeyAscii) { Q_UNUSED(Index); Q_UNUSED(KeyAscii); }
void frmCondition::Text3_KeyPress(int16_t& KeyAscii) { Q_UNUSED(KeyAscii); }
void frmCondition::Text4_KeyPress(int Index, int16_t& KeyAscii) { Q_UNUSED(Index); Q_UNUSED(KeyAscii); }
void frmCondition::Text5_KeyPress(int16_t& KeyAscii) { Q_UNUSED(KeyAscii); }
void frmCondition::Text7_KeyPress(int16_t& KeyAscii) { Q_UNUSED(KeyAscii); }
void frmCondition::Text8_KeyPress(int Index, int16_t& KeyAscii) { Q_UNUSED(Index); Q_UNUSED(KeyAscii); }
void frmCondition::Text9_KeyPress(int Index, int16_t& KeyAscii) { Q_UNUSED(Index); Q_UNUSED(KeyAscii); }
void frmCondition::Text12_KeyPress(int16_t& KeyAscii) { Q_UNUSED(KeyAscii); }
void frmCondition::Text13_KeyPress(int Index, int16_t& KeyAscii) { Q_UNUSED(Index); Q_UNUSED(KeyAscii); }
void frmCondition::Text20_KeyPress(int Index, int16_t& KeyAscii) { Q_UNUSED(Index); Q_UNUSED(KeyAscii); }
void frmCondition::Text22_KeyPress(int16_t& KeyAscii) { Q_UNUSED(KeyAscii); }
void frmCondition::Text25_KeyPress(int Index, int16_t& KeyAscii) { Q_UNUSED(Index); Q_UNUSED(KeyAscii); }
void frmCondition::Text20_LostFocus(int Index) { Q_UNUSED(Index); }
void frmCondition::Text22_LostFocus() {}
void frmCondition::Text25_LostFocus(int Index) { Q_UNUSED(Index); }
