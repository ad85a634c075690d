// Lamp identification: asks the instrument which lamp sits in each channel,
// shows the elements in the lamp grid, puts the channels with a lamp in use
// and applies each element's default currents, gases and height.
#include "ui/main/frmMain.h"

#include <algorithm>

#include "link/Commands.h"
#include "link/Link.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/LampHours.h"
#include "state/VyrModule.h"

namespace {

bool OneOf(uint8_t id, std::initializer_list<int> ids)
{
    for (int v : ids)
        if (v == id) return true;
    return false;
}

// A lamp reply of the three-byte family [echo, lo, hi] for channel ch.
void DecodeThreeByte(const QByteArray& r, int ch, std::initializer_list<int> echoes, int code[4])
{
    if (r.size() < 3) return;
    const int r0 = uint8_t(r[0]), r1 = uint8_t(r[1]), r2 = uint8_t(r[2]);
    if (r2 > 16) {
        code[ch] = 0;
        vm.LampCathodes[ch] = 0;
        return;
    }
    bool echoed = false;
    for (int e : echoes) echoed = echoed || r0 == e;
    if (!echoed) return;  // the channel shows "None", its kind stays
    const int v = r2 * 256 + r1;
    if (v == 0 || v == 4096) {
        code[ch] = 0;
        vm.LampCathodes[ch] = 0;
    } else if (v < 4096) {
        if (v >= 1 && v <= 11) code[ch] = v;
        vm.LampCathodes[ch] = 1;
    } else {
        if (v - 4096 >= 1 && v - 4096 <= 11) code[ch] = v - 4096;
        vm.LampCathodes[ch] = 2;
    }
}

// Queries every channel's lamp. False when an exchange got no reply (the
// link has shown its message); the grid and the channels are left as they are.
bool QueryLamps(int code[4])
{
    const uint8_t id = vm.InstrID;
    const int channels = std::min<int>(vm.ChannelCount, kChannels);
    if (OneOf(id, {0, 1, 2, 6, 7})) {
        // These models have two lamps: channels C and D would be asked with
        // the PMT commands 22 and 23, so only A and B are queried.
        for (int ch = 0; ch < channels && ch < 2; ++ch) {
            const ReplyFrame r = SendInstrumentCommand(uint8_t(20 + ch), 240, 240);
            if (!r) return false;
            vm.ReplyBuf = *r;
            DecodeThreeByte(*r, ch, {20 + ch}, code);
        }
    } else if (OneOf(id, {3, 5, 8, 9, 11, 12, 13, 14, 15, 16})) {
        for (int ch = 0; ch < channels; ++ch) {
            const uint8_t query = ch < 2 ? uint8_t(20 + ch) : uint8_t(85 + ch);
            const ReplyFrame r = SendInstrumentCommand(query, 240, 240);
            if (!r) return false;
            vm.ReplyBuf = *r;
            DecodeThreeByte(*r, ch, {20 + ch, 85 + ch}, code);
        }
    } else if (id == 17 || id == 18) {
        const ReplyFrame r = SendInstrumentCommand(cmd::Cmd4LampQuery, 0, 0);
        if (!r) return false;
        vm.ReplyBuf = *r;
        if (r->size() >= 3) {
            const int b1 = uint8_t((*r)[1]), b2 = uint8_t((*r)[2]);
            const int nibble[4] = {b1 >> 4, b1 & 15, b2 >> 4, b2 & 15};
            for (int ch = 0; ch < 4; ++ch)
                if (nibble[ch] >= 1 && nibble[ch] <= 11) code[ch] = nibble[ch];
        }
        for (int ch = 0; ch < 4; ++ch) vm.LampCathodes[ch] = code[ch] == 4 ? 1 : 2;
    }
    return true;
}

} // namespace

void frmMain::IdentifyLamps()
{
    try {
        int code[4] = {0, 0, 0, 0};
        if (!QueryLamps(code)) return;

        const int channels = std::min<int>(vm.ChannelCount, kChannels);
        for (int ch = 0; ch < channels; ++ch) {
            MSFlexGrid2->setRow(ch + 1);
            MSFlexGrid2->setCol(1);
            MSFlexGrid2->setText(vm.ElementText[code[ch]]);
            vm.ChannelElement[ch] = MSFlexGrid2->Text();
            const QString& e = vm.ChannelElement[ch];
            vm.ChannelOn[ch] = (e != QLatin1String("None") && !e.isEmpty()) ? vbTrue : vbFalse;
            Combo1->setText(e);
            if (Combo1->Text() != e) Combo1->setEditText(e);
            ApplyElementDefaults(uint8_t(ch));
            SendLampCurrents();
        }

        if (OneOf(vm.InstrID, {3, 4, 5, 8, 16})) {
            if ((vm.ChannelElement[0] != vm.ChannelElement[1] && Option4[0]->Value())
                || (vm.ChannelElement[2] != vm.ChannelElement[3] && Option4[1]->Value())) {
                vm.ChannelMerge = 0;
                vm.ChannelMergeOld = 0;
            }
        }
        if (vm.InstrID == 15 || vm.InstrID == 16) vm.StepSpeed[0][1] = DefaultPumpSpeed();
        ConditionsChanged = vbTrue;

        // A register that cannot be read ends the identification here, quietly.
        LoadLampHours();
    } catch (const std::exception&) {
        // Any failure ends the identification silently; the link has already
        // reported its own.
    }
}

void frmMain::cmdReElement_Click()
{
    FileLoadMode = 0;
    IdentifyLamps();
}

void frmMain::ApplyElementDefaults(uint8_t Channel)
{
    const int ch = Channel & 3;
    const QString e = vm.ChannelElement[ch];
    const bool aux = vm.LampCathodes[ch] == 2;
    auto lamp = [&](int16_t total) {
        vm.LampCurrent[ch] = total;
        vm.AuxCurrent[ch] = aux ? int16_t(CInt(total / 2.0)) : int16_t(0);
    };
    auto gases = [](int16_t carrier, int16_t shield) {
        vm.CarrierGas = carrier;
        vm.ShieldGas = shield;
    };

    const bool none = e.isEmpty() || e == QLatin1String("None");
    if (none) {
        vm.LampCurrent[ch] = 0;
        vm.AuxCurrent[ch] = 0;
    } else if (e == QLatin1String("As")) {
        lamp(60);
        gases(300, 800);
        vm.AtomizerHeight = 8.0f;
    } else if (e == QLatin1String("Sb")) {
        lamp(80);
        gases(300, 800);
        vm.AtomizerHeight = 8.0f;
    } else if (e == QLatin1String("Bi")) {
        lamp(80);
        gases(400, 1000);
    } else if (e == QLatin1String("Hg")) {
        vm.LampCurrent[ch] = 30;
        vm.AuxCurrent[ch] = 0;  // a mercury lamp never gets an auxiliary current
        gases(400, 1000);
        vm.AtomizerHeight = 10.0f;
    } else if (e == QLatin1String("Cd")) {
        lamp(60);
    } else {
        lamp(80);
    }

    if (ch + 1 < MSFlexGrid2->Rows()) {
        MSFlexGrid2->setTextMatrix(ch + 1, 2, none ? QString() : QString::number(vm.LampCurrent[ch]));
        MSFlexGrid2->setTextMatrix(ch + 1, 3, none ? QString() : QString::number(vm.AuxCurrent[ch]));
    }

    Text8[1]->setText(QString::number(vm.CarrierGas));
    Text8[2]->setText(QString::number(vm.ShieldGas));
    Text8[3]->setText(SingleText(vm.AtomizerHeight));
    UpDown4[1]->setValue(vm.CarrierGas);
    UpDown4[2]->setValue(vm.ShieldGas);
    UpDown4[3]->setValue(CInt(vm.AtomizerHeight));
}
