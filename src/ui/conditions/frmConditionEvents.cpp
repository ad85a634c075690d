// frmCondition: the map from the controls' events to the form's handlers.
#include "ui/conditions/frmCondition.h"

#include "platform/FlexGrid.h"

#include <QPushButton>

// Called once, from the constructor after buildForm, so every control pointer dereferenced here
// already exists. A second call would connect each handler twice.
void frmCondition::connectHandlers()
{
    // Set up once here, together with the handler connections, so the typing limits of the
    // injection boxes hold from the first opening.
    keepTypingLimits();
    connect(cmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });

    // Option buttons: the switch handlers run on the operator's choice and on
    // a choice made from code, but not while the fill shows the stored state.
    auto options = [this](VbOptionButton* const* buttons, int count, void (frmCondition::*handler)(int)) {
        for (int i = 0; i < count; ++i) {
            // Null slots are skipped, so an array whose entries are spread over several tabs can
            // be passed whole.
            if (!buttons[i]) continue;
            // The index i and the member pointer are captured by value, so each button calls the
            // shared handler with its own index; for example, Option1[3] calls Option1_Click(3).
            connect(buttons[i], &VbOptionButton::Click, this, [this, i, handler] {
                // Filling is read when the click arrives, not when the connection is made. The
                // option values that Form_Activate sets therefore run no switch handler, while
                // later clicks by the operator go through.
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
    // Each row's box and up-down notify their own handlers, and those handlers keep the pair in
    // step.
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
    // All eight Text20 boxes get key and lost-focus handlers, including the pump-tab speeds (6)
    // and (7).
    for (int i = 0; i < 8; ++i) {
        connect(Text20[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text20_KeyPress(i, k); });
        connect(Text20[i], &VbTextBox::LostFocus, this, [this, i] { Text20_LostFocus(i); });
    }
    connect(Text22, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text22_KeyPress(k); });
    connect(Text22, &VbTextBox::LostFocus, this, [this] { Text22_LostFocus(); });
    for (int i = 0; i < 8; ++i) {
        // buildTabSequential creates only slots 0..3, 6 and 7; slots 4 and 5 stay null and are
        // skipped.
        if (!Text25[i]) continue;
        connect(Text25[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text25_KeyPress(i, k); });
        connect(Text25[i], &VbTextBox::LostFocus, this, [this, i] { Text25_LostFocus(i); });
    }
}

// Routing Esc through close() makes closeEvent run Form_Unload, which may cancel the close.
// QDialog's own reject would only hide the dialog, leaving it loaded.
void frmCondition::reject()
{
    // Esc closes the dialog the way the close box does.
    close();
}
