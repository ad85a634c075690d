#pragma once
// The instrument models Kestrin offers, grouped as on its window, and the
// configuration row each one writes into table InstrPara.
#include <QString>
#include <array>
#include <cstdint>

namespace kestrin {

inline constexpr int kGroupCount = 8;

// One row of table InstrPara, fields in the order they are written.
struct InstrParaRow {
    uint8_t InstrID = 0;
    QString InstrType;
    uint8_t Channel = 0;
    uint8_t sampleauto = 0;
    uint8_t AutoHeight = 0;
    uint8_t SamplerType = 0;
    uint8_t pumptype = 0;
    uint8_t pumpno = 0;
    uint8_t gastype = 0;
    uint8_t pGas = 0;
    uint8_t zGas = 0;
    uint8_t CommReadLen = 0;

    bool operator==(const InstrParaRow&) const = default;
};

// One entry of a model list.
struct ModelEntry {
    int group;              // index of the group (Option1/Label1/Combo1 index)
    int entry;              // index of the entry in the group's list
    const char* listText;   // text of the list entry (UTF-8)
    const char* modelText;  // InstrType written for it (UTF-8)
    uint8_t InstrID, Channel, sampleauto, AutoHeight, SamplerType, pumptype, pumpno, CommReadLen;

    InstrParaRow Row() const;
};

// Every entry of every list, group by group in list order.
const std::array<ModelEntry, 21>& ModelEntries();

// The entry at group/entry, or nullptr when there is none.
const ModelEntry* FindEntry(int group, int entry);

// Number of entries in the list of a group.
int EntryCount(int group);

// Caption of a group ("...，请选择型号：").
QString GroupCaption(int group);

// The groups from the top row of the window to the bottom one.
const std::array<int, kGroupCount>& GroupsInScreenOrder();

// Group and entry preselected for a stored type code and model text.
// `fallback` is true where the stored code is one no entry can stand for
// and the window keeps its start choice (group 1, entry 0).
struct Preselection {
    int group;
    int entry;
    bool fallback;
};
Preselection PreselectFor(uint8_t storedId, const QString& storedType);

}  // namespace kestrin
