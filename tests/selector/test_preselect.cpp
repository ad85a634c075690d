// The window opens on the model stored now.
#include "KestrinFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <functional>
#include <QLabel>
#include <QToolButton>

using namespace kestrintest;

namespace {

const QColor kDarkRed(192, 0, 0);
const QColor kBlack(0, 0, 0);

struct PreselectCase {
    int id;
    const char* type;
    int group, entry;
};

// Stored code and text -> group and entry shown.
const PreselectCase kPreselect[] = {
    {0, "M361", 0, 1},
    {0, "M145/M146/M147E", 0, 0},
    {0, "m361", 0, 0},  // exact, case-sensitive comparison
    {1, "M362", 1, 3},
    {1, "M153/M154/M15E", 1, 0},
    {2, "M363", 1, 4},
    {2, "M367", 1, 1},
    {2, "M363 ", 1, 1},  // whole text only
    {3, "M421", 2, 0},
    {3, "", 2, 0},
    {4, "M153/M154/M15E", 1, 0},
    {5, "M412", 2, 1},
    {6, "M153", 1, 0},
    {7, "M153", 1, 0},
    {8, "M418/M417/T系列", 3, 1},
    {9, "M364", 3, 3},
    {9, "M413/M414/T系列", 3, 0},
    {10, "M416", 3, 2},
    {11, "M416", 3, 2},
    {11, "LC-VyrM527注射泵系列", 4, 0},
    {12, "M368", 1, 2},
    {12, "LC-VyrM527蠕动泵系列", 4, 1},
    {12, "Vyr-M368", 4, 1},
    {13, "Vyr双蠕动泵升级形态系列", 5, 0},
    {14, "Vyr单蠕动泵升级形态系列", 5, 1},
    {15, "M431/M432/M433", 6, 0},
    {16, "M435/M436/M437", 6, 1},
    {17, "M427", 7, 0},
    {18, "M428", 7, 1},
    {19, "M428", 1, 0},
    {255, "M428", 1, 0},
};

class PreselectTest : public KestrinTest, public ::testing::WithParamInterface<PreselectCase> {};

// The chosen group has its caption dark red and its list enabled; every other one black and disabled.
void ExpectGroupChosen(const frmKestrin& f, int group, int entry) {
    EXPECT_EQ(f.ChosenGroup(), group);
    for (int g = 0; g < 8; ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        EXPECT_EQ(f.Option1[g]->isChecked(), g == group);
        EXPECT_EQ(f.Combo1[g]->isEnabled(), g == group);
        EXPECT_EQ(f.Label1[g]->palette().color(QPalette::WindowText), g == group ? kDarkRed : kBlack);
    }
    EXPECT_EQ(f.Combo1[group]->currentIndex(), entry);
}

}  // namespace

TEST_P(PreselectTest, StoredRowChoosesGroupAndEntry) {
    const PreselectCase& c = GetParam();
    MakeDb({ModelRow(c.id, QString::fromUtf8(c.type))});
    ExpectGroupChosen(Open(), c.group, c.entry);
}

INSTANTIATE_TEST_SUITE_P(Table, PreselectTest, ::testing::ValuesIn(kPreselect));

// The other lists show their first entry whatever is preselected.
TEST_F(KestrinTest, OtherListsShowTheirFirstEntry) {
    MakeDb({ModelRow(18, "M428", 4, 5)});
    frmKestrin& f = Open();
    for (int g = 0; g < 7; ++g) EXPECT_EQ(f.Combo1[g]->currentIndex(), 0) << "group " << g;
    EXPECT_EQ(f.Combo1[7]->currentIndex(), 1);
}

// A stored type 10 shows "Vyr-M416"; confirming it unchanged writes type 11.
TEST_F(KestrinTest, OldCodeTenIsWrittenAsEleven) {
    MakeDb({ModelRow(10, "M416")});
    Open();
    Confirm(vbCancel);
    const auto rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toLongLong(), 11);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("M416"));
}

// Several rows: the first one counts; a confirmation leaves exactly one.
TEST_F(KestrinTest, SeveralRowsFirstCountsAndOneIsLeft) {
    MakeDb({ModelRow(12, "M368"), ModelRow(3, "M421", 4), ModelRow(17, "M427", 4, 5)});
    frmKestrin& f = Open();
    ExpectGroupChosen(f, 1, 2);
    Confirm(vbCancel);
    const auto rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toLongLong(), 12);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("M368"));
}

// Choosing a group moves the dark red caption and the enabled list; entries stay as shown.
TEST_F(KestrinTest, ChoosingAGroupMovesTheChoice) {
    MakeDb({ModelRow(9, "M364")});
    frmKestrin& f = Open();
    f.Combo1[5]->setCurrentIndex(1);  // disabled lists still keep their entry
    f.Option1[5]->click();
    ExpectGroupChosen(f, 5, 1);
    EXPECT_EQ(f.Combo1[3]->currentIndex(), 3);
    f.Option1[0]->click();
    ExpectGroupChosen(f, 0, 0);
}

// Whatever makes the stored row unusable, the window starts on group 1, entry 0,
// and confirming that writes type 1 with 2 channels and reply length 3.
class FallbackTest : public KestrinTest, public ::testing::WithParamInterface<int> {};

namespace {
const std::vector<std::pair<const char*, std::function<void(const QString&)>>>& FallbackCases() {
    static const std::vector<std::pair<const char*, std::function<void(const QString&)>>> cases{
        {"EmptyTable", [](const QString& p) { ASSERT_TRUE(CreateDb(p, StandardSchema())); }},
        {"CodeFour",
         [](const QString& p) {
             ASSERT_TRUE(CreateDb(p, StandardSchema()));
             ASSERT_TRUE(InsertRow(p, ModelRow(4, "M421", 4)));
         }},
        {"CodeSeven",
         [](const QString& p) {
             ASSERT_TRUE(CreateDb(p, StandardSchema()));
             ASSERT_TRUE(InsertRow(p, ModelRow(7, "M416")));
         }},
        {"CodeAbove18",
         [](const QString& p) {
             ASSERT_TRUE(CreateDb(p, StandardSchema()));
             ASSERT_TRUE(InsertRow(p, ModelRow(42, "M428", 4, 5)));
         }},
        {"NullModelText",
         [](const QString& p) {
             ASSERT_TRUE(CreateDb(p, StandardSchema()));
             auto r = ModelRow(18, "M428", 4, 5);
             r[1] = QVariant();
             ASSERT_TRUE(InsertRow(p, r));
         }},
        {"NullCode",
         [](const QString& p) {
             ASSERT_TRUE(CreateDb(p, StandardSchema()));
             auto r = ModelRow(18, "M428", 4, 5);
             r[0] = QVariant();
             ASSERT_TRUE(InsertRow(p, r));
         }},
        {"CodeNoByte",
         [](const QString& p) {
             ASSERT_TRUE(CreateDb(p, StandardSchema()));
             ASSERT_TRUE(InsertRow(p, ModelRow(300 + 18, "M428", 4, 5)));
         }},
    };
    return cases;
}
}  // namespace

TEST_P(FallbackTest, StartsOnGroupOneAndWritesTypeOne) {
    FallbackCases()[GetParam()].second(DbPath());
    frmKestrin& f = Open();
    ExpectGroupChosen(f, 1, 0);
    Confirm(vbCancel);
    const auto rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toLongLong(), 1);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("M153/M154/M15E"));
    EXPECT_EQ(rows[0][2].toLongLong(), 2);
    EXPECT_EQ(rows[0][11].toLongLong(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, FallbackTest, ::testing::Range(0, int(FallbackCases().size())),
                         [](const auto& info) { return std::string(FallbackCases()[info.param].first); });

// Files that hold no usable table: the same start, and nothing is created or written.
TEST_F(KestrinTest, NoDatabaseStartsOnGroupOne) {
    frmKestrin& f = Open();
    ExpectGroupChosen(f, 1, 0);
    EXPECT_FALSE(QFile::exists(DbPath()));
}

TEST_F(KestrinTest, NoTableOrNoDatabaseFileStartsOnGroupOne) {
    {
        ASSERT_TRUE(CreateDb(DbPath(), QStringLiteral("CREATE TABLE LampHistroy (Element TEXT(10));")));
        ExpectGroupChosen(Open(), 1, 0);
        frmKestrin::Unload();
        Flush();
    }
    {
        QFile::remove(DbPath());
        QFile junk(DbPath());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("Standard Jet DB\0\0\0 not sqlite at all", 36);
        junk.close();
        ExpectGroupChosen(Open(), 1, 0);
    }
}
