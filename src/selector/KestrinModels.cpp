/*
 * Holds the fixed table of 21 models in 8 groups, plus the lookups the selector window runs on it.
 * FindEntry maps a group and list index to an entry, and EntryCount sizes each list. GroupCaption
 * and GroupsInScreenOrder lay out the rows. PreselectFor maps a stored InstrID and InstrType back
 * to a group and entry, and Row turns an entry into the InstrPara row that gets written. The
 * group/entry pairs PreselectFor returns must exist in the table, or a stored model cannot be
 * shown again.
 */
#include "selector/KestrinModels.h"

namespace kestrin {

InstrParaRow ModelEntry::Row() const {
    InstrParaRow r;
    r.InstrID = InstrID;
    // InstrType comes from modelText, not listText. For example, entry {0, 1} writes "M361" while
    // its list shows "Vyr-M361". This text is what PreselectFor later compares.
    r.InstrType = QString::fromUtf8(modelText);
    r.Channel = Channel;
    r.sampleauto = sampleauto;
    r.AutoHeight = AutoHeight;
    r.SamplerType = SamplerType;
    r.pumptype = pumptype;
    r.pumpno = pumpno;
    // Every model has the same gas path.
    r.gastype = 0;
    r.pGas = 3;
    r.zGas = 3;
    r.CommReadLen = CommReadLen;
    return r;
}

// Within a group, entry numbers must run 0, 1, 2… without gaps. The window fills each list with
// FindEntry(g, e) for e below EntryCount(g), so list index and entry number stay equal.
const std::array<ModelEntry, 21>& ModelEntries() {
    //  grp ent list text                     model text                 ID Ch auto lift tray pump no  len
    static const std::array<ModelEntry, 21> entries{{
        {0, 0, "Vyr-M145/M146/M147E", "M145/M146/M147E", 0, 2, 1, 0, 0, 0, 1, 3},
        {0, 1, "Vyr-M361", "M361", 0, 2, 1, 0, 0, 0, 1, 3},
        {1, 0, "Vyr-M153/M154/M15E", "M153/M154/M15E", 1, 2, 0, 0, 0, 0, 2, 3},
        {1, 1, "Vyr-M367", "M367", 2, 2, 0, 0, 1, 0, 1, 3},
        {1, 2, "Vyr-M368", "M368", 12, 2, 0, 0, 0, 0, 1, 3},
        {1, 3, "Vyr-M362", "M362", 1, 2, 0, 0, 0, 0, 2, 3},
        {1, 4, "Vyr-M363", "M363", 2, 2, 0, 0, 1, 0, 1, 3},
        {2, 0, "Vyr-M421", "M421", 3, 4, 0, 0, 0, 0, 2, 3},
        {2, 1, "Vyr-M412", "M412", 5, 4, 1, 0, 0, 0, 1, 3},
        {3, 0, "Vyr-M413/M414/T系列", "M413/M414/T系列", 9, 2, 0, 0, 0, 1, 1, 3},
        {3, 1, "Vyr-M418/M417/T系列", "M418/M417/T系列", 8, 4, 0, 0, 0, 1, 1, 3},
        {3, 2, "Vyr-M416", "M416", 11, 2, 0, 0, 0, 1, 1, 3},
        {3, 3, "Vyr-M364", "M364", 9, 2, 0, 0, 0, 1, 1, 3},
        {4, 0, "LC-VyrM527注射泵系列", "LC-VyrM527注射泵系列", 11, 2, 0, 0, 0, 1, 1, 3},
        {4, 1, "LC-VyrM527蠕动泵系列", "LC-VyrM527蠕动泵系列", 12, 2, 0, 0, 0, 0, 1, 3},
        {5, 0, "Vyr双蠕动泵升级形态系列", "Vyr双蠕动泵升级形态系列", 13, 2, 0, 0, 0, 0, 2, 3},
        {5, 1, "Vyr单蠕动泵升级形态系列", "Vyr单蠕动泵升级形态系列", 14, 2, 0, 0, 0, 0, 1, 3},
        {6, 0, "Vyr-M431/M432/M433", "M431/M432/M433", 15, 2, 0, 0, 5, 2, 1, 3},
        {6, 1, "Vyr-M435/M436/M437", "M435/M436/M437", 16, 4, 0, 0, 5, 2, 1, 3},
        {7, 0, "Vyr-M427", "M427", 17, 4, 0, 1, 0, 0, 2, 5},
        {7, 1, "Vyr-M428", "M428", 18, 4, 0, 3, 0, 0, 2, 5},
    }};
    return entries;
}

// Linear search over 21 entries. An index outside a list, such as FindEntry(1, 5) or the -1 of a
// list with no current item, gives nullptr.
const ModelEntry* FindEntry(int group, int entry) {
    for (const auto& e : ModelEntries())
        if (e.group == group && e.entry == entry) return &e;
    return nullptr;
}

int EntryCount(int group) {
    int n = 0;
    for (const auto& e : ModelEntries())
        if (e.group == group) ++n;
    return n;
}

QString GroupCaption(int group) {
    static const char* const captions[kGroupCount] = {
        "双道半自动进样原子荧光光度计，请选择型号：",
        "双道自动进样原子荧光光度计，请选择型号：",
        "四灯双道蠕动泵原子荧光光度计，请选择型号：",
        "单注射泵原子荧光光度计，请选择型号：",
        "形态一体机荧光总量软件，请选择型号：",
        "蠕动泵升级形态系列，请选择型号：",
        "双注射泵原子荧光光度计，请选择型号：",
        "四灯四道原子荧光光度计，请选择型号：",
    };
    // A group outside 0..7 gets an empty caption instead of an out-of-range array read.
    if (group < 0 || group >= kGroupCount) return {};
    return QString::fromUtf8(captions[group]);
}

const std::array<int, kGroupCount>& GroupsInScreenOrder() {
    // Index is the row, value is the group. Row 4 shows group 6 and row 5 shows group 4, so the
    // double-syringe models sit above the speciation ones.
    static const std::array<int, kGroupCount> order{0, 1, 2, 3, 6, 4, 7, 5};
    return order;
}

// Type codes 0, 1, 2, 9, 11 and 12 are each written by two entries. Only one model text in each
// pair selects its own entry; anything else selects the other. For example, id 11 with "M416"
// gives group 3 entry 2, and with any other text group 4 entry 0.
Preselection PreselectFor(uint8_t id, const QString& type) {
    // Type codes shared by several models are told apart by the exact model text.
    switch (id) {
    case 0: return type == QLatin1String("M361") ? Preselection{0, 1, false} : Preselection{0, 0, false};
    case 1: return type == QLatin1String("M362") ? Preselection{1, 3, false} : Preselection{1, 0, false};
    case 2: return type == QLatin1String("M363") ? Preselection{1, 4, false} : Preselection{1, 1, false};
    case 3: return {2, 0, false};
    // No entry of the table writes type code 4.
    case 4: return {1, 0, true};
    case 5: return {2, 1, false};
    case 8: return {3, 1, false};
    case 9: return type == QLatin1String("M364") ? Preselection{3, 3, false} : Preselection{3, 0, false};
    case 10: return {3, 2, false};  // an older code: shown as the model that now writes 11
    case 11: return type == QLatin1String("M416") ? Preselection{3, 2, false} : Preselection{4, 0, false};
    case 12: return type == QLatin1String("M368") ? Preselection{1, 2, false} : Preselection{4, 1, false};
    case 13: return {5, 0, false};
    case 14: return {5, 1, false};
    case 15: return {6, 0, false};
    case 16: return {6, 1, false};
    case 17: return {7, 0, false};
    case 18: return {7, 1, false};
    default: return {1, 0, false};  // 6, 7, 19..255: the start choice stays
    }
}

}  // namespace kestrin
