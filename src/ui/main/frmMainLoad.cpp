// Load of the main window: brings the window and the shared state to their
// start values. Run when the window is created and again by the file commands
// (which set FileLoadMode first so that the layout is left alone). No file
// work; the PMT box's change handling is the only thing that may reach the
// instrument.
#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "storage/LampMode.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

namespace {

// The plain decimal text of a value: reals without trailing zeros.
QString Plain(float v) { return SingleText(v); }
QString Plain(int v) { return QString::number(v); }

// Empties a list box and adds the entries, leaving nothing selected, without
// running its click handling (as the original's Clear and AddItem).
void FillList(VbComboBox* c, const QStringList& items)
{
    QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(-1);
}

} // namespace

void frmMain::Form_Load()
{
    // 1. Start values of the shared state and the text tables.
    InitModuleDefaults();

    // 2. Repeat pane hidden; the popup items lose their check marks.
    vm.GridSplitPct = 100.0f;
    Show_Hide_Repeat->setChecked(false);
    Show_Std_Repeat->setChecked(false);

    // 3. Fit the window into the work area.
    Form_Resize();

    // 4.
    ConditionsChanged = 0;

    // 5. Channels in use by channel count.
    if (vm.ChannelCount == 2) {
        const int16_t on[4] = {-1, -1, 0, 0};
        for (int i = 0; i < 4; ++i) vm.ChannelOn[i] = on[i];
    } else if (vm.ChannelCount == 4) {
        for (int i = 0; i < 4; ++i) vm.ChannelOn[i] = -1;
    }

    // 6.
    SplitterDragState = 0;
    tbToolBar->setVisible(true);
    StatusBar1->setVisible(true);

    // 7. Element list of the lamp-grid editor.
    FillList(Combo1, QStringList(std::begin(vm.ElementText), std::end(vm.ElementText)));

    // 8. Unit lists.
    const QStringList units(std::begin(vm.UnitText), std::begin(vm.UnitText) + 9);
    FillList(Combo2, units.mid(0, 3));
    FillList(Combo3, units.mid(0, 3));
    FillList(Combo5, units);
    Combo2->setListIndex(0);
    Combo3->setListIndex(0);  // runs its click handling
    Combo5->setListIndex(0);

    // 9.
    if (vm.ChannelCount == 0) vm.ChannelCount = 2;

    // 10. Layout for the model, only at the first load.
    if (FileLoadMode == 0) LayoutForInstrument(int16_t(vm.ChannelCount));

    // 11. Step strip.
    Label8[0]->setText(QString());
    Label8[1]->setText(QString());

    // 12. Progress bar, hidden, over panel 10.
    setWidthTw(Picture8, 0);
    setLeftTw(Picture8, 10840);
    setTopTw(Picture8, TopTw(StatusBar1) + 50);
    Picture8->hide();

    // 13. No working lamp ticked: the boxes run their own click handling.
    SetLampMode(0);

    // 14. Result grids.
    MSFlexGrid1[0]->setRows(2);
    MSFlexGrid1[0]->setBackColorSel(0x00FFFF00);
    MSFlexGrid1[1]->setRows(10);
    // Every grid shows its first rows and columns.
    for (FlexGrid* g : {MSFlexGrid1[0], MSFlexGrid1[1], MSFlexGrid1[2], MSFlexGrid1[3], MSFlexGrid1[4],
                        MSFlexGrid1[5], MSFlexGrid1[6], MSFlexGrid2, MSFlexGrid3})
        g->scrollToTop(), g->horizontalScrollBar()->setValue(0);

    // 15. Standard-point boxes and blank captions of the channels.
    for (int i = 0; i < vm.ChannelCount && i < 4; ++i) {
        for (int j = 0; j < 9; ++j) Check2[9 * i + j]->setVisible(true);
        const QString blank = Format(vm.StdBlankIF[i], "0.000");
        Label40[i]->setText(blank);
        Label42[i]->setText(blank);
        Label43[i]->setText(blank);
        Label44[i]->setText(blank);
    }

    // 16.
    vm.EditedRowCount = 0;

    // 17. Condition panel boxes; each change runs the box's handling, which
    // stores the values but sends nothing while the program fills the panel.
    {
    FileFillScope filling;
    Text8[0]->setText(Plain(int(vm.PmtVoltage[0])));
    Text8[1]->setText(Plain(int(vm.CarrierGas)));
    Text8[2]->setText(Plain(int(vm.ShieldGas)));
    Text8[3]->setText(Plain(vm.AtomizerHeight));
    Text8[4]->setText(Plain(int(vm.FurnaceTemp)));
    Text8[5]->setText(Plain(int(vm.ReadSeconds)));
    Text8[6]->setText(Plain(vm.DelaySeconds));

    // 18. Up-downs follow the boxes when the number lies in their range.
    for (int i = 0; i < 7; ++i) {
        const double v = Val(Text8[i]->text());
        if (v >= UpDown4[i]->Min && v <= UpDown4[i]->Max) UpDown4[i]->setValue(CInt(v));
    }

    // 19. Time axis of the signal chart.
    Label9[0]->setText(Plain(float(vm.ReadSeconds + vm.DelaySeconds)));
    Label15[0]->setText(Plain(vm.DelaySeconds));
    }

    // 20.
    ClearingTable = 0;

    // 21. Unit of the detection limit.
    FillList(Combo6, {"ng/mL", "ng"});
    Combo6->setListIndex(0);
    Text6->setText("1.0");
    Text6->hide();
    Label50[1]->hide();

    // 22. Condition tab in front.
    SSTab1->setTab(0);

    // 23.
    FullAutoSampleRun = 0;
}
