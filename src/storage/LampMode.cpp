// Lamp mode of the working-lamp boxes.
#include "storage/LampMode.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

// Pairs are tested before single lamps and C/D before A/B, so all four boxes ticked gives 6.
uint8_t GetLampMode()
{
    frmMain& f = frmMain::Get();
    const int a = f.Check1[0]->Value(), b = f.Check1[1]->Value();
    const int c = f.Check1[2]->Value(), d = f.Check1[3]->Value();
    if (c == 1 && d == 1) return lampCD;
    if (a == 1 && b == 1) return lampAB;
    const int v[4] = {a, b, c, d};
    int ones = 0, zeros = 0, which = -1;
    for (int i = 0; i < 4; ++i) {
        if (v[i] == 1) { ++ones; which = i; }
        else if (v[i] == 0) ++zeros;
    }
    if (zeros == 4) return lampNone;
    // `which` ends at the last ticked box, so a lone tick in box 2 gives 3 (lamp C). A box value
    // other than 0 or 1 counts as neither, so any such value gives 0.
    if (ones == 1 && zeros == 3) return static_cast<uint8_t>(which + 1);
    return lampNone;
}

void SetLampMode(uint8_t Mode)
{
    frmMain& f = frmMain::Get();
    static const int boxes[7][4] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}, {0, 0, 1, 1},
    };
    if (Mode <= 6) {
        for (int i = 0; i < 4; ++i) f.Check1[i]->setValue(boxes[Mode][i]);
        if (Mode != 0) {
            // Modes 1, 2 and 5 use lamps A or B and pick option 0; modes 3, 4 and 6 pick option 1.
            const int pair = (Mode == 1 || Mode == 2 || Mode == 5) ? 0 : 1;
            f.Option4[pair]->setValue(true);
        }
    }
    // This runs for every Mode, so a mode above 6 still recomputes ChannelOn from the boxes as
    // they stand.
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        const QString& e = vm.ChannelElement[ch];
        vm.ChannelOn[ch] = (f.Check1[ch]->Value() == 1 && !e.isEmpty() && e != QLatin1String("None")) ? vbTrue : vbFalse;
    }
}
