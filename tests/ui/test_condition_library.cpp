// The recommended-conditions dialog and its library file.
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"
#include "support/PromptScript.h"
#include "ui/conditions/tjConditionForm.h"
#include "ui/main/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The title of every message this dialog shows.
const QString kTitle = QStringLiteral("操作提示");
// The thirteen industries in the order of IDs 1 to 13, which the Index table and the list both
// follow.
const QStringList kIndustries = {"食品检验", "卫生检验", "检验检疫", "环境检验", "临床检验",
                                 "地质普查", "农业及产品检验", "冶金检验", "化妆品检验", "药品检验",
                                 "教育与科研", "城市給排水检验", "其它检验"};

class Library : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // A skipped base SetUp leaves no folder, so the rest of the setup would have nothing to
        // point at.
        if (IsSkipped()) return;
        InitModuleDefaults();
        lib = folder->File("DataBaseLib/CommandCondition.mdb");
    }
    // Rows of a library table: ID, Element, MainCurrent, DelayTime, ReadMode.
    QStringList Stored(const QString& table) const
    {
        QStringList out;
        auto db = Database::Open(lib);
        auto rs = db->OpenRecordset(table);
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(rs->Fields("ID").Text(), rs->Fields("Element").TextOrEmpty(),
                            rs->Fields("MainCurrent").Text(), rs->Fields("DelayTime").Text(),
                            rs->Fields("ReadMode").TextOrEmpty());
            rs->MoveNext();
        }
        return out;
    }
    // The industry `n` (1..13) clicked in the list and chosen.
    static void choose(tjConditionForm& f, int n)
    {
        f.ListView1_ItemClick(f.ListView1->topLevelItem(n - 1));
        f.Command1_Click(0);
    }
    // A cell click opens txtEdit over the cell, and Enter writes the text back into the grid.
    static void typeCell(tjConditionForm& f, int row, int col, const QString& text)
    {
        f.MSFlexGrid1->ClickCell(row, col);
        f.txtEdit->setText(text);
        f.txtEdit->TypeKey(13);
    }
    QString lib;
};

} // namespace

// The first opening creates the file, with an Index of 13 rows and 13 empty industry tables of 13
// fields each, but lists nothing; the second opening lists each industry with its ID in column 1.
TEST_F(Library, FirstOpeningCreatesTheLibraryAndTheNextListsIt)
{
    ASSERT_FALSE(FileExists(lib));
    {
        tjConditionForm f;
        EXPECT_EQ(f.ListView1->topLevelItemCount(), 0) << "the list fills from the next opening";
        EXPECT_EQ(f.windowTitle(), "推荐条件设置及选择");
    }
    ASSERT_TRUE(FileExists(lib));
    {
        auto db = Database::Open(lib);
        auto rs = db->OpenRecordset("Index");
        ASSERT_EQ(rs->RecordCount(), 13);
        rs->MoveFirst();
        for (int id = 1; id <= 13; ++id, rs->MoveNext()) {
            EXPECT_EQ(rs->Fields("ID").Byte(), id);
            EXPECT_EQ(rs->Fields("Kind").Text(), kIndustries[id - 1]);
        }
        for (const QString& kind : kIndustries) {
            auto t = db->OpenRecordset(kind);
            EXPECT_EQ(t->RecordCount(), 0) << kind.toStdString();
            EXPECT_EQ(t->FieldNames(), QStringList({"ID", "Element", "MainCurrent", "SubCurrent", "PMT", "Height",
                                                    "Tempture", "CarryFlux", "ScreenFlux", "ReadTime",
                                                    "DelayTime", "ReadMode", "WorkMode"}));
        }
    }
    tjConditionForm g;
    ASSERT_EQ(g.ListView1->topLevelItemCount(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(g.ListView1->topLevelItem(i)->text(0), kIndustries[i]);
        EXPECT_EQ(g.ListView1->topLevelItem(i)->text(1), QString::number(i + 1));
    }
}

TEST_F(Library, WithoutItsFolderNothingIsCreatedAndNothingShown)
{
    // Without DataBaseLib neither opening creates the file or the folder, and neither shows a
    // message.
    ASSERT_TRUE(QDir(folder->File("DataBaseLib")).removeRecursively());
    for (int opening = 0; opening < 2; ++opening) {
        tjConditionForm f;  // any message would fail the test
        EXPECT_EQ(f.ListView1->topLevelItemCount(), 0);
    }
    EXPECT_FALSE(FileExists(lib));
    EXPECT_FALSE(DirExists(folder->File("DataBaseLib")));
}

// Each of the 11 rows carries its number in column 0 and the same defaults in columns 1 to 12,
// with the element blank.
TEST_F(Library, FreshGridShowsTheDefaultRow)
{
    tjConditionForm f;
    const QStringList expected = {"", "100", "50", "200", "0", "0", "300", "800", "10", "0.5", "Peak Height", "HG."};
    for (int r = 1; r <= 11; ++r) {
        EXPECT_EQ(f.MSFlexGrid1->TextMatrix(r, 0), QString::number(r));
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(f.MSFlexGrid1->TextMatrix(r, c), expected[c - 1]) << r << "," << c;
    }
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, 5), "原子花器高度");
    EXPECT_EQ(f.Label1[1]->text(), "");
    EXPECT_EQ(f.Label1[2]->text(), "");
}

TEST_F(Library, SaveReplacesTheIndustrysRowsAndChoosingShowsThem)
{
    { tjConditionForm create; }
    tjConditionForm f;
    {
        PromptScript s;
        f.ListView1_ItemClick(f.ListView1->topLevelItem(2));
        s.ExpectMsgBox("请您首先确定要选择的分析行业！", kTitle, 48, 1);
        // Command1_Click(2) after a mere click refuses, since no industry is chosen yet.
        f.Command1_Click(2);  // clicked, not chosen
        s.Verify();
    }
    EXPECT_TRUE(Stored("检验检疫").isEmpty());

    choose(f, 3);
    EXPECT_EQ(f.Label1[1]->text(), "检验检疫");
    typeCell(f, 1, 1, "As");
    typeCell(f, 2, 2, "80");
    typeCell(f, 11, 10, "1.2");
    // Saving twice leaves 11 rows, not 22: a save replaces the industry's rows, and the second
    // save changes row 2 from 80 to 85.
    f.Command1_Click(2);
    typeCell(f, 2, 2, "85");
    f.Command1_Click(2);
    const QStringList rows = Stored("检验检疫");
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0], "1|As|100|0.5|Peak Height");
    EXPECT_EQ(rows[1], "2||85|0.5|Peak Height");
    EXPECT_EQ(rows[10], "11||100|1.2|Peak Height");
    EXPECT_EQ(f.EditsUnsaved, 0);
    // The module variables end up holding row 11, the last row written.
    EXPECT_EQ(vm.CondLibDelayTime, 1.2f) << "the variables hold the last row";

    // Another opening: the industry chosen again shows the stored rows.
    vm.CondLibDelayTime = 0.5f;
    // Grid column 2 goes to MainCurrent, column 10 to DelayTime and column 11 to ReadMode, as the
    // stored rows show.
    tjConditionForm g;
    EXPECT_EQ(g.MSFlexGrid1->TextMatrix(1, 1), "");
    choose(g, 3);
    EXPECT_EQ(g.LoadedIndustry, "检验检疫");
    EXPECT_EQ(g.MSFlexGrid1->TextMatrix(1, 1), "As");
    EXPECT_EQ(g.MSFlexGrid1->TextMatrix(2, 2), "85");
    EXPECT_EQ(g.MSFlexGrid1->TextMatrix(11, 10), "1.2");
    EXPECT_TRUE(Stored("食品检验").isEmpty());
}

TEST_F(Library, ElementLongerThanThreeCharactersIsRefused)
{
    { tjConditionForm create; }
    tjConditionForm f;
    choose(f, 1);
    typeCell(f, 1, 1, "Hg");
    f.Command1_Click(2);
    const QStringList before = Stored("食品检验");
    ASSERT_EQ(before.size(), 11);

    // "Abcd" has four characters; the message names row 4 and the text, the table keeps its
    // earlier rows, and EditsUnsaved stays -1.
    typeCell(f, 4, 1, "Abcd");
    PromptScript s;
    s.ExpectMsgBox("第 4 行的元素“Abcd”超过3个字符，请重新输入！", kTitle, 48, 1);
    f.Command1_Click(2);
    s.Verify();
    EXPECT_EQ(Stored("食品检验"), before);
    EXPECT_EQ(f.EditsUnsaved, -1);
}

// Command1_Click(1) reads each cell of the selected row 5 as a number: 12abc gives 12, 2.5 gives
// 2, 3.5 gives 4, x gives 0 and 0.25 gives 0.3, while 40000 in column 6 comes back as 7, the value
// in vm.CondLibTempture.
TEST_F(Library, EditingReadsEachCellAsANumber)
{
    tjConditionForm f;
    f.SelectedIndustry = "食品检验";  // as a click in the list sets it
    FlexGrid& g = *f.MSFlexGrid1;
    g.setTextMatrix(5, 1, "Se");
    g.setTextMatrix(5, 2, "12abc");
    g.setTextMatrix(5, 3, "2.5");
    g.setTextMatrix(5, 4, "3.5");
    g.setTextMatrix(5, 6, "40000");
    g.setTextMatrix(5, 7, "x");
    g.setTextMatrix(5, 10, "0.25");
    vm.CondLibTempture = 7;
    g.ClickCell(5, 0);
    f.Command1_Click(1);
    EXPECT_EQ(f.EditsUnsaved, -1);
    const QStringList expected = {"Se", "12", "2", "4", "0", "7", "0", "800", "10", "0.3"};
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(g.TextMatrix(5, c), expected[c - 1]) << c;
    EXPECT_EQ(vm.CondLibElement, "Se");

    PromptScript s;
    s.ExpectMsgBox("您确定要调入第 5 行的测量元素参数吗?", kTitle, 49, 1);
    // The load button asks with style 49; answer 1 shows the row number and element in Label1[2].
    f.Command1_Click(3);
    s.Verify();
    EXPECT_EQ(f.Label1[2]->text(), "5 - Se");
}

TEST_F(Library, ButtonsNeedTheirIndustryAndRow)
{
    tjConditionForm f;
    PromptScript s;
    // Without a chosen industry, buttons 0, 1 and 3 each refuse; once one is set, 1 and 3 still
    // need a selected row.
    for (int button : {0, 1, 3}) {
        s.ExpectMsgBox("请您首先确定要选择的分析行业！", kTitle, 48, 1);
        f.Command1_Click(button);
    }
    f.SelectedIndustry = "食品检验";
    s.ExpectMsgBox("请您首先确定要编辑的测量元素！", kTitle, 48, 1);
    f.Command1_Click(1);
    s.ExpectMsgBox("请您首先确定要调入的测量元素参数！", kTitle, 48, 1);
    f.Command1_Click(3);
    s.Verify();
    EXPECT_EQ(f.EditsUnsaved, 0);
}

// Answer 2 to the unsaved-edits question keeps the dialog open, and answer 1 closes it without
// storing the edited row.
TEST_F(Library, ReturnAsksWhileEditsAreUnsaved)
{
    { tjConditionForm create; }
    tjConditionForm f;
    f.show();
    choose(f, 2);
    f.MSFlexGrid1->ClickCell(3, 0);
    f.Command1_Click(1);
    PromptScript s;
    s.ExpectMsgBox("所编辑数据尚未保存，您确定要推出程序么？", kTitle, 49, 2);
    f.OKButton->click();
    EXPECT_TRUE(f.isVisible());
    s.ExpectMsgBox("所编辑数据尚未保存，您确定要推出程序么？", kTitle, 49, 1);
    f.OKButton->click();
    s.Verify();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Stored("卫生检验").isEmpty()) << "closing stores nothing";
}

TEST_F(Library, ChoosingAnotherIndustryAsksAboutUnsavedEdits)
{
    { tjConditionForm create; }
    tjConditionForm f;
    choose(f, 4);
    typeCell(f, 1, 1, "Pb");
    // A click on another industry asks nothing until Command1_Click(0); answer 2 keeps the fourth
    // industry and its typed Pb.
    f.ListView1_ItemClick(f.ListView1->topLevelItem(5));
    PromptScript s;
    s.ExpectMsgBox("当前数据尚未保存,您确定要调入新的行业类别么？", kTitle, 49, 2);
    f.Command1_Click(0);
    s.Verify();
    EXPECT_EQ(f.Label1[1]->text(), "环境检验");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 1), "Pb");
}

// A picture of the dialog with an industry loaded, for a person to look at
// (written next to the test program, in "screenshots/").
TEST_F(Library, Screenshot)
{
    { tjConditionForm create; }
    tjConditionForm f;
    choose(f, 4);
    typeCell(f, 1, 1, "As");
    typeCell(f, 2, 1, "Hg");
    f.Command1_Click(2);
    f.MSFlexGrid1->ClickCell(2, 0);
    PromptScript s;
    s.ExpectMsgBox("您确定要调入第 2 行的测量元素参数吗?", kTitle, 49, 1);
    f.Command1_Click(3);
    f.show();
    QCoreApplication::processEvents();
    const QImage img = f.grab().toImage();
    // 10005 twips at 15 twips to a pixel gives 667 pixels.
    EXPECT_EQ(img.width(), 10005 / 15);
    const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + "/condition_library.png"));
    f.hide();
}

TEST_F(Library, MainWindowShowsTheDialogModally)
{
    { tjConditionForm create; }
    frmMain& w = frmMain::Get();
    PromptScript s;
    int listed = -1;
    // The callback runs while the modal dialog is open, so it can count the 13 industries before
    // the dialog closes.
    s.ExpectForm("tjConditionForm", [&](QDialog& d) {
        listed = static_cast<tjConditionForm&>(d).ListView1->topLevelItemCount();
    });
    w.ShowCommandConditionForm();
    s.Verify();
    EXPECT_EQ(listed, 13);
}
