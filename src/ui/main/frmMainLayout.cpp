// Layout of the main window for the instrument model and the channel count.
// Runs once, at the first load; nothing is sent and nothing is read from files.
#include "platform/FlexGrid.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/conditions/frmCondition.h"
#include "ui/main/frmMain.h"

namespace {

// What the window's layout needs to know of a model, beyond the shared groups.
enum LayoutCap : uint8_t {
    lcNoPumpBColumn = 1,     // the pump programme has no pump-B column
    lcSyringeProgramme = 2,  // the intermittent-flow programme replaces the pump programme
    lcNoGasButton = 4,       // no gas valve button on the toolbar
};

constexpr uint8_t kLayoutCaps[kHighestInstrID + 1] = {
    /* 0 */ lcNoPumpBColumn,
    /* 1 */ 0,
    /* 2 */ lcNoPumpBColumn,
    /* 3 */ 0,
    /* 4 */ lcNoPumpBColumn,
    /* 5 */ lcNoPumpBColumn,
    /* 6 */ lcNoPumpBColumn | lcNoGasButton,
    /* 7 */ lcNoGasButton,
    /* 8 */ lcSyringeProgramme,
    /* 9 */ lcSyringeProgramme,
    /* 10 */ 0,
    /* 11 */ lcSyringeProgramme,
    /* 12 */ 0,
    /* 13 */ 0,
    /* 14 */ lcNoPumpBColumn,
    /* 15 */ lcSyringeProgramme,
    /* 16 */ lcSyringeProgramme,
    /* 17 */ 0,
    /* 18 */ 0,
};

bool HasLayoutCap(uint8_t id, LayoutCap c)
{
    return id <= kHighestInstrID && (kLayoutCaps[id] & c) != 0;
}

void Show(std::initializer_list<QWidget*> ws, bool on)
{
    for (QWidget* w : ws) w->setVisible(on);
}

} // namespace

void frmMain::LayoutForInstrument(int16_t Channels)
{
    const uint8_t id = vm.InstrID;
    const bool autosampler = !InGroup(id, itgNoAutosampler);

    // 1. Autosampler options.
    if (autosampler) {
        Option1[0]->setEnabled(true);
        Option1[0]->setValue(true);
        Frame8[0]->setVisible(true);
        menuAutoSam->setVisible(true);
    } else {
        Option1[0]->setEnabled(false);
        Option1[1]->setValue(true);
        Frame8[0]->setVisible(false);
        menuAutoSam->setVisible(false);
    }

    // 2.-4. The conditions dialog's side (tray picture, pump-B column, tabs),
    // laid out on the hidden dialog.
    frmCondition::Get().LayoutForInstrument();

    // 5. Gas button.
    tbToolBar->setButtonVisible(19, !HasLayoutCap(id, lcNoGasButton));

    // 6. Programme menus.
    const bool syringe = HasLayoutCap(id, lcSyringeProgramme);
    menuPump->setVisible(!syringe);
    menuJust->setVisible(syringe);
    ChannelB->setVisible(syringe);
    Spacebar95->setVisible(syringe);

    // 7. Labels of channels C and D, for every channel count.
    Show({Label21[2], Label21[3], Label21[6], Label21[7], Label46[2], Label46[3], Label46[6], Label46[7],
          Label14[2], Label14[3], Label40[2], Label40[3], Label33[2], Label33[3], Label33[6], Label33[7],
          Label33[10], Label33[11], Label42[2], Label42[3], Label43[2], Label43[3], Label44[2], Label44[3],
          Label41[2], Label41[3]},
         false);

    // The C/D rows of the result boxes, legends and summaries.
    const std::initializer_list<QWidget*> cdRows = {
        Label36[2], Label36[3], Label36[6], Label36[7], Label34[2], Label34[3], Label34[6], Label34[7],
        Label6[2], Label6[3], Text1[2], Text1[3], Label17[2], Label17[3], Label17[6], Label17[7],
        Label17[10], Label17[11], Label27[2], Label27[3], Label27[6], Label27[7], Label28[2], Label28[3],
        Picture4[2], Picture4[3], Label41[2], Label41[3], Line2[2],
        Label18[6], Label18[7], Label18[8], Label18[9], Label18[10], Label18[11],
        Label19[6], Label19[7], Label19[8], Label19[9], Label19[10], Label19[11],
        Label20[10], Label20[11], Label20[12], Label20[13], Label20[14], Label20[15], Label20[16],
        Label20[17], Label20[18], Label20[19]};

    if (Channels == 2) {
        // 8. Two channels: no pair selector, lamps A and B across the middle.
        Option4[1]->setVisible(false);
        Line3->setVisible(false);
        Option4[0]->setValue(true);
        Option4[0]->setVisible(false);
        Check1[2]->setVisible(false);
        Check1[3]->setVisible(false);
        MoveTw(Check1[0], 1680 - 800, 320 + 240);
        MoveTw(Check1[1], 2540 - 300, 320 + 240);
        Check1[0]->setEnabled(true);
        Check1[1]->setEnabled(true);
        Option1[2]->setVisible(false);
        Show(cdRows, false);
        Show({Label11[2], Label11[3]}, false);
    } else if (Channels == 4) {
        // 9. Four channels.
        if (InGroup(id, itgFourByteFrame)) {
            Show({Option4[0], Option4[1], Line3}, false);
            Show({Check1[2], Check1[3]}, true);
            if (id == itFourChannelSyringe) {
                Option1[2]->setVisible(true);
                Option1[2]->setValue(true);
                Option1[0]->setEnabled(false);
                Option1[1]->setEnabled(false);
            } else {
                Option1[2]->setVisible(false);
                Option1[0]->setEnabled(true);
                Option1[1]->setEnabled(true);
                Option1[0]->setValue(true);
            }
        } else {
            Show({Option4[0], Option4[1], Line3, Check1[2], Check1[3]}, true);
            Option1[2]->setVisible(false);
        }
        Show(cdRows, true);
        Show({Label11[2], Label11[3]}, true);
    }

    // 10. The furnace temperature never shows.
    Show({Label32, Text8[4], UpDown4[4]}, false);

    // 11. The result grids.
    Init_Grid(Channels);
}
