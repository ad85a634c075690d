// Every list entry, confirmed through the window, writes exactly its row.
#include "KestrinFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kestrintest;

namespace {

// One list entry: its group and position, the text its list shows, and the values a confirmation
// of it must write to InstrPara.
struct ModelCase {
    int group, entry;
    const char* listText;
    const char* instrType;
    int id, channel, sampleauto, autoHeight, samplerType, pumptype, pumpno, readLen;
};

// Each group and entry pair appears once, and entries in a group run 0, 1, 2 without gaps, so
// counting rows per group gives each list's length. For example, group 7 entry 1 ("Vyr-M428") must
// write code 18, 4 channels, AutoHeight 3, pumpno 2 and reply length 5.
const ModelCase kModels[] = {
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
};

// Lays the twelve values out in InstrPara field order with integers as qlonglong, so the vector
// can compare equal to a ReadRows row. gastype, pGas and zGas are 0, 3, 3 for every model.
std::vector<QVariant> ExpectedRow(const ModelCase& m) {
    return {qlonglong(m.id),        QString::fromUtf8(m.instrType), qlonglong(m.channel), qlonglong(m.sampleauto),
            qlonglong(m.autoHeight), qlonglong(m.samplerType),      qlonglong(m.pumptype), qlonglong(m.pumpno),
            qlonglong(0),            qlonglong(3),                  qlonglong(3),          qlonglong(m.readLen)};
}

// Linear search of the table; returns nullptr when no entry has this group and position.
const ModelCase* FindCase(int group, int entry) {
    for (const auto& m : kModels)
        if (m.group == group && m.entry == entry) return &m;
    return nullptr;
}

class ModelEntryTest : public KestrinTest, public ::testing::WithParamInterface<ModelCase> {};

}  // namespace

TEST_P(ModelEntryTest, ConfirmedEntryWritesExactlyItsRow) {
    const ModelCase& m = GetParam();
    // The stored row differs in every field from any model's row.
    MakeDb({{200, QStringLiteral("旧型号"), 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}});
    frmKestrin& f = Open();
    // Checking the text first ties the table row to the list position, so a reordered list fails
    // here rather than at the written row.
    ASSERT_EQ(f.Combo1[m.group]->itemText(m.entry), QString::fromUtf8(m.listText));

    Choose(m.group, m.entry);
    // Cancel in the closing question comes after the row is written and keeps the window loaded,
    // which the last check relies on.
    Confirm(vbCancel);

    const auto rows = ReadRows(DbPath());
    // A single row shows that the old row was replaced, not added to.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], ExpectedRow(m));
    EXPECT_TRUE(frmKestrin::Loaded());
}

INSTANTIATE_TEST_SUITE_P(AllEntries, ModelEntryTest, ::testing::ValuesIn(kModels),
                         [](const auto& info) {
                             // Names instances like Group7Entry1, because the list texts contain
                             // characters a test name cannot hold.
                             return "Group" + std::to_string(info.param.group) + "Entry" +
                                    std::to_string(info.param.entry);
                         });

// The lists hold exactly the entries of the model table, in order.
TEST_F(KestrinTest, ListsHoldTheirEntriesInOrder) {
    MakeDb({ModelRow(1, "M153/M154/M15E")});
    frmKestrin& f = Open();
    int counts[8] = {};
    // counts[g] becomes the number of table rows in group g; for group 1 that is 5.
    for (const auto& m : kModels) ++counts[m.group];
    for (int g = 0; g < 8; ++g) EXPECT_EQ(f.Combo1[g]->count(), counts[g]) << "group " << g;
    for (const auto& m : kModels) EXPECT_EQ(f.Combo1[m.group]->itemText(m.entry), QString::fromUtf8(m.listText));
}

// Lists keep to their entries: typed text picks an entry or nothing, never a row of zeros.
TEST_F(KestrinTest, TypingIntoAListCannotMakeAnEmptyModel) {
    MakeDb({ModelRow(9, "M364")});
    frmKestrin& f = Open();
    // A list that is not editable treats typed keys as a search among its entries, so its index
    // stays on an existing entry.
    for (int g = 0; g < 8; ++g) EXPECT_FALSE(f.Combo1[g]->isEditable()) << "group " << g;

    // The stored code 9 with text M364 preselects group 3.
    ASSERT_EQ(f.ChosenGroup(), 3);
    f.Combo1[3]->setFocus();
    QTest::keyClicks(f.Combo1[3], QStringLiteral("xyz"));
    const int shown = f.Combo1[3]->currentIndex();
    ASSERT_GE(shown, 0);
    Confirm(vbCancel);
    const auto rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], ExpectedRow(*FindCase(3, shown)));
    // Field 11 is CommReadLen; a zero there would mean an empty model row was written.
    EXPECT_NE(rows[0][11].toLongLong(), 0);
}

// A list with nothing selected writes nothing: the stored row stays.
TEST_F(KestrinTest, NoSelectedEntryKeepsTheStoredRow) {
    MakeDb({ModelRow(15, "M431/M432/M433")});
    frmKestrin& f = Open();
    // Clearing the list that the stored code 15 preselected leaves the confirmation no entry to
    // write.
    f.Combo1[6]->setCurrentIndex(-1);
    // This prompt is a warning with only OK, not the closing question, so Confirm cannot be used
    // here.
    script.ExpectMsgBox(QStringLiteral("请先选择仪器型号！"), kTitle, vbOKOnly | vbExclamation, vbOK);
    f.cmdOK->click();
    const auto rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], ModelRow(15, "M431/M432/M433"));
    EXPECT_TRUE(frmKestrin::Loaded());
}
