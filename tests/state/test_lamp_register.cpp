// Lamp running hours in the register table and the register dialog, on a
// real copy of the delivered configuration database.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <sqlite3.h>

#include "StateFixture.h"
#include "support/PromptScript.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/VbControls.h"
#include "state/InstrConfig.h"
#include "state/LampHours.h"
#include "state/frmLampHistroy.h"

namespace {

// A row for Put; the remark defaults to empty.
struct Lamp {
    int id;
    QString element;
    double usetime;
    QString unit;
    int channel;
    QString meno = "";
};

// A row read back with every column. The defaulted == lets whole tables be compared with
// EXPECT_EQ, and operator<< below prints the rows on a mismatch.
struct Stored {
    int id;
    QString element, code, type, alltime;
    float usetime;
    QString unit;
    int channel;
    QString meno;
    bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Stored& s)
{
    return os << s.id << " " << s.element.toStdString() << " " << s.code.toStdString() << " "
              << s.type.toStdString() << " " << s.alltime.toStdString() << " " << s.usetime << " "
              << s.unit.toStdString() << " " << s.channel << " " << s.meno.toStdString();
}

class LampRegisterTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        vm.ChannelCount = 2;
        // Index 0 is "None" and the element names follow, so the register's element choices come
        // from this table.
        const char* elements[13] = {"None", "As", "Sb", "Bi", "Hg", "Se", "Te", "Sn", "Ge", "Pb", "Zn", "Cd", "Au"};
        for (int i = 0; i < 13; ++i) vm.ElementText[i] = elements[i];
        auto db = Database::Open(ConfigDb());
        // Each test starts from an empty register on the database copy.
        db->DeleteAllRows("LampHistroy");
    }
    void TearDown() override
    {
        frmLampHistroy::Unload();
        script.Verify();
        StateTest::TearDown();
    }
    // Every row gets the same Type and alltime, and Code is the ID as text. Only the fields passed
    // in vary from row to row.
    void Put(std::initializer_list<Lamp> lamps)
    {
        auto db = Database::Open(ConfigDb());
        auto rs = db->OpenRecordset("LampHistroy");
        for (const Lamp& l : lamps) {
            rs->AddNew();
            rs->SetField("ID", l.id);
            rs->SetField("Element", l.element);
            rs->SetField("Code", QString::number(l.id));
            rs->SetField("Type", "双阴极");
            rs->SetField("alltime", "5000");
            rs->SetField("usetime", l.usetime);
            rs->SetField("unit", l.unit);
            rs->SetField("Channel", l.channel);
            rs->SetField("meno", l.meno);
            rs->Update();
        }
    }
    // Rows come back in recordset order, and usetime is read in single precision, as the module
    // keeps it.
    std::vector<Stored> Table()
    {
        std::vector<Stored> out;
        auto db = Database::Open(ConfigDb());
        auto rs = db->OpenRecordset("LampHistroy");
        for (; !rs->EOF_(); rs->MoveNext())
            out.push_back({rs->Fields("ID").Int(), rs->Fields("Element").TextOrEmpty(),
                           rs->Fields("Code").TextOrEmpty(), rs->Fields("Type").TextOrEmpty(),
                           rs->Fields("alltime").TextOrEmpty(), rs->Fields("usetime").Sng(),
                           rs->Fields("unit").TextOrEmpty(), rs->Fields("Channel").Int(),
                           rs->Fields("meno").TextOrEmpty()});
        return out;
    }
    // Goes straight to SQLite to write what the Database wrapper cannot: rows with missing or
    // non-numeric fields, a dropped table or a trigger. Returns whether SQLite accepted the
    // statement.
    bool Exec(const char* sql)
    {
        auto db = Database::Open(ConfigDb());
        return sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Marks a channel in use with this element, which is what the hour functions and the register
    // check look for.
    void Use(int ch, const QString& element)
    {
        vm.ChannelElement[ch] = element;
        vm.ChannelOn[ch] = vbTrue;
    }
    PromptScript script;
};

// ------------------------------------------------------------ running hours

TEST_F(LampRegisterTest, OneMeasurementAddsCurrentTimesReadingTime)
{
    Put({{1, "Hg", 0.0, "使用", 0}});
    Use(0, "Hg");
    vm.LampCurrent[0] = 60;
    vm.ReadSeconds = 12;
    // LoadLampHours has to succeed before AddLampHours; SaveLampHours then writes the grown value
    // back to the matching row.
    ASSERT_TRUE(LoadLampHours());
    AddLampHours();
    SaveLampHours();
    // 60 x 12 = 720; / 30 = 24; / 3600 = 0.0066666668 in single precision.
    EXPECT_FLOAT_EQ(vm.LampHours[0], 0.0066666668f);
    EXPECT_FLOAT_EQ(Table().at(0).usetime, 0.0066666668f);

    frmLampHistroy& d = frmLampHistroy::Get();
    // The register dialog reads the saved row, so column 5 shows the same hours rounded for
    // display.
    EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 5), "0.00667");
}

TEST_F(LampRegisterTest, LaterOfTwoLampsInUseLoadsAndBothAreWritten)
{
    // Two As lamps are marked in use on channel 0. The load takes the later one (2.0), and the
    // save writes the new total to both rows. The lamp not in use keeps 9.0.
    Put({{1, "As", 1.0, "使用", 0}, {2, "As", 2.0, "使用", 0}, {3, "As", 9.0, "不使用", 0}});
    Use(0, "As");
    vm.LampCurrent[0] = 80;
    vm.ReadSeconds = 10;
    ASSERT_TRUE(LoadLampHours());
    EXPECT_FLOAT_EQ(vm.LampHours[0], 2.0f);
    AddLampHours();
    SaveLampHours();
    const std::vector<Stored> t = Table();
    // 800 / 30 = 26.666666; / 3600 = 0.0074074073.
    EXPECT_FLOAT_EQ(t[0].usetime, 2.0f + 0.0074074073f);
    EXPECT_FLOAT_EQ(t[1].usetime, 2.0f + 0.0074074073f);
    EXPECT_FLOAT_EQ(t[2].usetime, 9.0f);
}

TEST_F(LampRegisterTest, OnlyExactMatchesOfChannelsInUseAreReadOrWritten)
{
    Put({{1, "hg", 7.0, "使用", 0},      // "hg" is not the element "Hg"
         {2, "As", 4.0, "使用", 1},      // channel B is not in use
         {3, "Se", 5.0, "使用", 2}});    // channel C is beyond the channel count
    Use(0, "Hg");
    vm.ChannelElement[1] = "As";
    vm.ChannelOn[1] = vbFalse;
    Use(2, "Se");
    const float before[3] = {0.5f, 0.25f, 0.75f};
    for (int ch = 0; ch < 3; ++ch) vm.LampHours[ch] = before[ch];
    vm.LampCurrent[0] = vm.LampCurrent[2] = 80;
    vm.ReadSeconds = 10;
    ASSERT_TRUE(LoadLampHours());
    AddLampHours();
    SaveLampHours();
    // Channel A is in use, so its hours grow in memory, but no row matches "Hg" exactly, so
    // nothing is written. Channel C lies beyond ChannelCount, so its hours do not grow even with a
    // current set.
    EXPECT_FLOAT_EQ(vm.LampHours[0], 0.5f + 0.0074074073f);  // grows in memory only
    EXPECT_FLOAT_EQ(vm.LampHours[1], 0.25f);
    EXPECT_FLOAT_EQ(vm.LampHours[2], 0.75f);
    const std::vector<Stored> t = Table();
    EXPECT_FLOAT_EQ(t[0].usetime, 7.0f);
    EXPECT_FLOAT_EQ(t[1].usetime, 4.0f);
    EXPECT_FLOAT_EQ(t[2].usetime, 5.0f);
}

TEST_F(LampRegisterTest, UnreadableRegisterFailsTheLoadAndTheSaveWritesNothing)
{
    // Three registers that cannot be read: usetime missing (NULL), usetime holding text, and no
    // table at all.
    const char* cases[] = {
        "INSERT INTO \"LampHistroy\" (\"ID\",\"Element\",\"unit\",\"Channel\") VALUES (1,'As','使用',0)",
        "INSERT INTO \"LampHistroy\" (\"ID\",\"Element\",\"usetime\",\"unit\",\"Channel\") VALUES (1,'As','abc','使用',0)",
        "DROP TABLE \"LampHistroy\"",
    };
    Use(0, "As");
    vm.LampCurrent[0] = 80;
    vm.ReadSeconds = 10;
    for (const char* sql : cases) {
        Exec("DELETE FROM \"LampHistroy\"");
        ASSERT_TRUE(Exec(sql)) << sql;
        vm.LampHours[0] = 1.5f;
        // A failed load leaves the hours in memory as they were, and the save that follows writes
        // nothing and raises no prompt.
        EXPECT_FALSE(LoadLampHours()) << sql;
        EXPECT_FLOAT_EQ(vm.LampHours[0], 1.5f) << sql;
        SaveLampHours();  // ends quietly
    }
}

// ---------------------------------------------------------------- register

TEST_F(LampRegisterTest, EmptyRegisterOpensAs500NumberedRows)
{
    frmLampHistroy& d = frmLampHistroy::Get();
    FlexGrid& g = *d.MSFlexGrid1;
    // One header row plus 500 numbered rows and 9 columns. Combo2 has one entry for each of the
    // ChannelCount channels.
    EXPECT_EQ(g.Rows(), 501);
    EXPECT_EQ(g.Cols(), 9);
    EXPECT_EQ(g.TextMatrix(0, 5), "已工作(mA/h)");
    EXPECT_EQ(g.TextMatrix(1, 0), "1");
    EXPECT_EQ(g.TextMatrix(500, 0), "500");
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_EQ(d.Combo2->count(), 2);
    EXPECT_EQ(d.Combo2->itemText(1), "B道");
}

TEST_F(LampRegisterTest, RegisterShowsStoredLampsInTheirRows)
{
    Put({{3, "Se", 0.0074074073, "使用", 1, "新灯"}});
    // A row holding only ID and Element shows just the element, and each row lands at the grid row
    // of its ID: ID 3 in row 3, ID 5 in row 5.
    ASSERT_TRUE(Exec("INSERT INTO \"LampHistroy\" (\"ID\",\"Element\") VALUES (5,'Pb')"));
    frmLampHistroy& d = frmLampHistroy::Get();
    FlexGrid& g = *d.MSFlexGrid1;
    QStringList row3, row5;
    for (int c = 1; c <= 8; ++c) row3 << g.TextMatrix(3, c), row5 << g.TextMatrix(5, c);
    EXPECT_EQ(row3, QStringList({"Se", "3", "双阴极", "5000", "0.00741", "使用", "B道", "新灯"}));
    EXPECT_EQ(row5, QStringList({"Pb", "", "", "", "", "", "", ""}));
}

TEST_F(LampRegisterTest, SecondLampInUseOnAChannelInUseIsRefused)
{
    Put({{1, "As", 1.0, "使用", 0}, {2, "As", 2.0, "不使用", 0}});
    Use(0, "As");
    frmLampHistroy& d = frmLampHistroy::Get();
    d.MSFlexGrid1->setTextMatrix(2, 6, "使用");
    // Marking a second As lamp in use on channel 0, which is in use, is refused. The dialog stays
    // open and the table keeps its old state.
    script.ExpectMsgBox("对于同种元素的多支空芯阴极灯，如果通道相同，那么只能有一支灯为“使用”状态。请重新设置灯的状态！",
                        "Vyrwork", vbOKOnly, vbOK);
    d.cmdOK->click();
    script.Verify();
    EXPECT_TRUE(frmLampHistroy::Loaded());
    EXPECT_EQ(Table()[1].unit, "不使用");

    // The same two lamps on a channel not in use are accepted.
    vm.ChannelOn[0] = vbFalse;
    d.cmdOK->click();
    EXPECT_EQ(Table()[1].unit, "使用");
}

// Row 2 has a remark but no element, so it is not saved. Rows with an element get their number as
// ID and Code, alltime 5000, and default usage, channel and remark. An unknown channel "X道" falls
// back to 0, and Hg and hg get a different Type from Sb and Cu. LampHours[0] still holds the
// loaded 0.5.
TEST_F(LampRegisterTest, SaveNumbersRowsAndFillsDefaults)
{
    Put({{1, "Sb", 0.5, "使用", 0}});
    Use(0, "Sb");
    frmLampHistroy& d = frmLampHistroy::Get();
    FlexGrid& g = *d.MSFlexGrid1;
    g.setTextMatrix(2, 8, "only a remark");
    g.setTextMatrix(3, 1, "Hg");
    g.setTextMatrix(4, 1, "hg");
    g.setTextMatrix(4, 7, "B道");
    g.setTextMatrix(4, 6, "使用");
    g.setTextMatrix(6, 1, "Cu");
    g.setTextMatrix(6, 7, "X道");
    d.cmdOK->click();

    EXPECT_FALSE(frmLampHistroy::Loaded());
    EXPECT_FLOAT_EQ(vm.LampHours[0], 0.5f);
    const std::vector<Stored> expected = {
        {1, "Sb", "1", "双阴极", "5000", 0.5f, "使用", 0, "无"},
        {3, "Hg", "3", "单阴极", "5000", 0.0f, "不使用", 0, "无"},
        {4, "hg", "4", "单阴极", "5000", 0.0f, "使用", 1, "无"},
        {6, "Cu", "6", "双阴极", "5000", 0.0f, "不使用", 0, "无"},
    };
    EXPECT_EQ(Table(), expected);
}

TEST_F(LampRegisterTest, FailedSaveKeepsTheOldRegisterAndSaysSo)
{
    Put({{1, "As", 3.0, "使用", 0}, {2, "Se", 4.0, "不使用", 1}});
    const std::vector<Stored> before = Table();
    // The trigger makes every insert fail. Table() still equals before, so any rows the save
    // removed are back, the dialog stays open and the prompt is shown.
    ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE INSERT ON \"LampHistroy\" BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    frmLampHistroy& d = frmLampHistroy::Get();
    d.MSFlexGrid1->setTextMatrix(3, 1, "Pb");
    script.ExpectMsgBox("灯的记录无法保存到仪器配置数据库，原有记录没有改变！", "操作提示", vbExclamation, vbOK);
    d.cmdOK->click();
    script.Verify();
    EXPECT_TRUE(frmLampHistroy::Loaded());
    EXPECT_EQ(Table(), before);
}

TEST_F(LampRegisterTest, ClearAsksAndEmptiesTheTableAndSevenColumns)
{
    Put({{1, "As", 3.0, "使用", 0, "旧灯"}});
    frmLampHistroy& d = frmLampHistroy::Get();
    // Cancel changes neither the table nor the grid. OK empties the table and columns 1 to 7, but
    // the remark column and the row number stay.
    script.ExpectMsgBox("您确定清空所有记录吗？", "提示", vbOKCancel + vbExclamation, vbCancel);
    d.cmdClear->click();
    script.Verify();
    EXPECT_EQ(Table().size(), 1u);
    EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 1), "As");

    script.ExpectMsgBox("您确定清空所有记录吗？", "提示", vbOKCancel + vbExclamation, vbOK);
    d.cmdClear->click();
    script.Verify();
    EXPECT_TRUE(Table().empty());
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, c), "") << c;
    EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 8), "旧灯");
    EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 0), "1");
}

TEST_F(LampRegisterTest, DeleteNeedsASelectedRowAndRemovesIt)
{
    Put({{3, "As", 0.0, "使用", 0}, {4, "Se", 0.0, "使用", 1}});
    frmLampHistroy& d = frmLampHistroy::Get();
    FlexGrid& g = *d.MSFlexGrid1;
    // With no row selected, delete only prompts.
    script.ExpectMsgBox("没有要删除的记录，请先选择记录再删除！", "Vyrwork", vbOKOnly, vbOK);
    d.cmdDelete->click();
    script.Verify();

    // Selecting row 3 and deleting it moves the rows below up with their numbers. Combo3 then
    // shows the element of the row now in that place.
    g.ClickCell(3, 5);  // the use column opens no editor but selects the row
    EXPECT_EQ(d.SelectedRow, 3);
    EXPECT_TRUE(d.Text1->isHidden());
    script.ExpectMsgBox("您确定删除第3号记录吗？", "提示", vbOKCancel + vbExclamation, vbOK);
    d.cmdDelete->click();
    script.Verify();
    EXPECT_EQ(g.Rows(), 500);
    EXPECT_EQ(g.TextMatrix(3, 1), "Se");
    EXPECT_EQ(g.TextMatrix(3, 0), "4");  // row numbers move with their rows
    EXPECT_EQ(d.Combo3->Text(), "Se");
    EXPECT_EQ(Table().size(), 2u);  // the table changes only with a save
}

TEST_F(LampRegisterTest, DeletingAtTheEndOfTheGrid)
{
    frmLampHistroy& d = frmLampHistroy::Get();
    FlexGrid& g = *d.MSFlexGrid1;
    g.setTextMatrix(500, 1, "Zn");
    d.Combo3->setEditText("Sb");
    // Deleting the last row takes Rows from 501 to 500 and clears Combo3, because no row moves up.
    // The selection is gone afterwards, so a second delete only prompts.
    g.ClickCell(500, 5);
    script.ExpectMsgBox("您确定删除第500号记录吗？", "提示", vbOKCancel + vbExclamation, vbOK);
    d.cmdDelete->click();
    script.Verify();
    EXPECT_EQ(g.Rows(), 500);
    EXPECT_EQ(d.Combo3->Text(), "");  // no row below the last one

    // The selected row is gone now: nothing to delete.
    script.ExpectMsgBox("没有要删除的记录，请先选择记录再删除！", "Vyrwork", vbOKOnly, vbOK);
    d.cmdDelete->click();
    script.Verify();
    EXPECT_EQ(g.Rows(), 500);

    // The only row left is emptied instead of removed.
    g.setRows(2);
    g.setTextMatrix(1, 1, "As");
    g.setTextMatrix(1, 8, "旧灯");
    g.ClickCell(1, 5);
    script.ExpectMsgBox("您确定删除第1号记录吗？", "提示", vbOKCancel + vbExclamation, vbOK);
    d.cmdDelete->click();
    script.Verify();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_EQ(g.TextMatrix(1, 8), "");
    EXPECT_EQ(g.TextMatrix(1, 0), "1");
}

TEST_F(LampRegisterTest, CellEditorsWriteTheirCellAndDefaults)
{
    frmLampHistroy& d = frmLampHistroy::Get();
    FlexGrid& g = *d.MSFlexGrid1;
    // Clicking the element column opens Combo3 and colours column 4 of that row.
    g.ClickCell(2, 1);
    EXPECT_FALSE(d.Combo3->isHidden());
    EXPECT_EQ(g.BackColorAt(2, 4), 0xFFFF00);
    d.Combo3->setEditText("Bi");
    // Key code 13 (Enter) commits the new element. A row that gets an element this way is filled
    // with defaults: its row number as Code, type, 5000, 0 hours, not in use, channel A and the
    // default remark.
    d.Combo3->TypeKey(13);
    EXPECT_TRUE(d.Combo3->isHidden());
    QStringList row;
    for (int c = 1; c <= 8; ++c) row << g.TextMatrix(2, c);
    EXPECT_EQ(row, QStringList({"Bi", "2", "双阴极", "5000", "0", "不使用", "A道", "无"}));

    // An open editor is committed by the next click.
    g.ClickCell(2, 6);
    d.Combo1->setCurrentIndex(0);
    g.ClickCell(2, 8);
    EXPECT_EQ(g.TextMatrix(2, 6), "使用");
    EXPECT_FALSE(d.Text1->isHidden());
    EXPECT_EQ(d.Text1->Text(), "无");
}

} // namespace
