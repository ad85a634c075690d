// Lamp running hours: LampHours of the channels in use, between the lamp
// register (table LampHistroy) and memory, and the use one measurement adds.
#include "state/LampHours.h"

#include <memory>

#include "platform/Database.h"
#include "state/InstrConfig.h"
#include "state/VyrModule.h"

namespace {

const QString kTable = QStringLiteral("LampHistroy");
const QString kInUse = QStringLiteral("使用");

bool ChannelInUse(int ch) { return ch < vm.ChannelCount && ch < kChannels && vm.ChannelOn[ch] == vbTrue; }

// The record is the lamp in use of channel ch: its element is the channel's
// (exact text), its channel is ch and its state "使用". A Null field matches
// nothing.
bool IsLampInUse(const Recordset& rs, int ch)
{
    const DbValue element = rs.Fields("Element");
    const DbValue channel = rs.Fields("Channel");
    const DbValue unit = rs.Fields("unit");
    if (element.IsNull() || channel.IsNull() || unit.IsNull()) return false;
    return element.Text() == vm.ChannelElement[ch] && channel.Dbl() == ch && unit.Text() == kInUse;
}

} // namespace

bool LoadLampHours()
{
    try {
        std::unique_ptr<Database> db = Database::Open(InstrConfigDbPath());
        std::unique_ptr<Recordset> rs = db->OpenRecordset(kTable);
        while (!rs->EOF_()) {
            for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) {
                if (!ChannelInUse(ch)) continue;
                // A matching record whose usetime is Null or no number fails the load.
                if (IsLampInUse(*rs, ch)) vm.LampHours[ch] = rs->Fields("usetime").Sng();
            }
            rs->MoveNext();
        }
        rs->Close();
        db->Close();
        return true;
    } catch (const VbError&) {
        return false;
    }
}

void AddLampHours()
{
    for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) {
        if (!ChannelInUse(ch)) continue;
        const int32_t product = int32_t(vm.LampCurrent[ch]) * int32_t(vm.ReadSeconds);
        const float perThirty = float(double(product) / 30.0);
        const float hours = perThirty / 3600.0f;
        vm.LampHours[ch] = vm.LampHours[ch] + hours;
    }
}

void SaveLampHours()
{
    try {
        std::unique_ptr<Database> db = Database::Open(InstrConfigDbPath());
        std::unique_ptr<Recordset> rs = db->OpenRecordset(kTable);
        for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) {
            if (!ChannelInUse(ch)) continue;
            if (rs->RecordCount() == 0) break;
            rs->MoveFirst();
            while (!rs->EOF_()) {
                if (IsLampInUse(*rs, ch)) {
                    rs->Edit();
                    rs->SetField("usetime", vm.LampHours[ch]);
                    rs->Update();
                }
                rs->MoveNext();
            }
        }
        rs->Close();
        db->Close();
    } catch (const VbError&) {
        // Records already updated stay updated; the measurement goes on.
    }
}
