// The file index window of an older multi-file database: the list, the pick,
// loading a stored measurement into the main window and deleting one.
#include "LegacyFixture.h"
#include "platform/Canvas.h"
#include "platform/ListView.h"
#include "platform/Values.h"
#include "storage/LegacyFile.h"
#include "support/GridClick.h"
#include "support/PromptScript.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The question expected when the picked measurement's elements differ from those in
// vm.ChannelElement; the tests answer it with OK or Cancel.
const QString kQuestion = QStringLiteral("调出文件的元素和仪器所插的元素灯不一致，是否继续？");
// The confirmation shown before a delete; Cancel keeps every row and the window.
const QString kDelete = QStringLiteral("您确定要删除这个数据文件吗？");

// Fixture over LegacyTest that fills the older database with Add; its PromptScript member queues
// each expected message box, popup menu, form and file dialog, and Verify checks that they were
// shown.
class IndexWindow : public LegacyTest {
protected:
    // One stored measurement with a row in each of the twelve tables; its
    // values grow with `scale` so that two of them tell apart.
    void AddMeasurement(int no, const QString& name, const QString& element, double scale, int samples = 1)
    {
        // The Index row is what the list shows; its Element text is split at the dash into the two
        // channels when the item is picked.
        Add("Index", {{"FileName", name}, {"Date", "2009-05-12"}, {"FileNo", no}, {"Element", element},
                      {"LampCurrent", "60"}, {"Pmt", "280"}, {"Concentration", "1,2,4"}});
        Add("MeterCondition", {{"FileNo", no}, {"Pmt", 280}, {"Height", 8.0}, {"azCurrent", 60}, {"ACurrent", 30},
                               {"bzCurrent", 70}, {"BCurrent", 35}, {"CarryGas", 400}, {"ScreenedGas", 900}});
        Add("FIACondition", {{"FileNo", no}, {"Timer1", 10}, {"ARMP1", 100}, {"BRMP1", 120}, {"Read1", "Yes"}});
        Add("MeasureCondition", {{"FileNo", no}, {"ReadTime", 12}, {"DelayTime", 1.0}, {"MeasureMode", "Std.Curve"},
                                 {"ReadMode", "HG."}, {"aunit", "μg/L"}, {"aTime", "一次"}, {"bTime", "一次"},
                                 {"aRSDCon", 1.0}, {"bRSDCon", 1.0}});
        // Both standard tables get the points 1, 2 and 4 with intensities of 100 times scale times
        // concentration, so scale 1 gives 100, 200 and 400; points 4 to 10 are zero.
        for (const char* table : {"aStandard", "bStandard"}) {
            Row r{{"FileNo", no}, {"Ka", 100.0 * scale}, {"Kb", 0.0}, {"Kc", 0.0}, {"Kr", 1.0}};
            const double conc[3] = {1.0, 2.0, 4.0};
            for (int k = 1; k <= 10; ++k) {
                r.insert(QStringLiteral("STD%1").arg(k), k <= 3 ? conc[k - 1] : 0.0);
                r.insert(QStringLiteral("IF%1").arg(k), k <= 3 ? 100.0 * scale * conc[k - 1] : 0.0);
            }
            Add(QString::fromLatin1(table), r);
        }
        // One SamplesMeasure row per sample, each SampleID being the name followed by 1, 2 and so
        // on; aConc 1.5 and bConc 2.5 later show as 1.500000 and 2.500000 in sample grid columns 8
        // and 11.
        for (int id = 1; id <= samples; ++id)
            Add("SamplesMeasure", {{"FileNo", no}, {"ID", id}, {"measurekind", 16}, {"SampleID", name + QString::number(id)},
                                   {"ablank", 1.0}, {"bblank", 2.0}, {"aIF", 150.0 * scale}, {"bIF", 250.0 * scale},
                                   {"aConc", 1.5}, {"bConc", 2.5}, {"aunit", "μg/L"}, {"aCofficient", 1.0},
                                   {"bCofficient", 0.0}});
        Add("RSDResult", {{"FileNo", no}, {"ID", 1}, {"aIF", 10.0}, {"bIF", 20.0}, {"aConc", 1.0}, {"bConc", 1.0},
                          {"aRSD", 1.0}, {"bRSD", 1.0}, {"aunit", "μg/L"}, {"bunit", "μg/L"}});
        Add("DLResult", {{"FileNo", no}, {"ID", 1}, {"aIF", 3.0}, {"bIF", 4.0}, {"aConc", 0.1}, {"bConc", 0.1},
                         {"aDL", 0.01}, {"bDL", 0.01}});
        // These three tables get only FileNo, which is enough for the delete test to count one row
        // per measurement in each.
        for (const char* table : {"Samplerdata", "SampleTest", "Summary"}) Add(QString::fromLatin1(table), {{"FileNo", no}});
    }

    // The window is shown without waiting, and Get returns the instance the asserts inspect.
    IndexForm& Show()
    {
        ShowIndexFormModeless();
        return IndexForm::Get();
    }

    // Rows of every older table, by table.
    std::map<std::string, int> RowCounts() const
    {
        // Keyed by table name, so two snapshots compare with == and the delete test can look
        // counts up by name.
        std::map<std::string, int> n;
        for (const char* t : kOlderTables) n[t] = int(OlderRows(QString::fromLatin1(t)).size());
        return n;
    }

    // Counts the line operations drawn in channel ch's colour on Picture2[1], the curve chart; any
    // count above zero means that channel's curve was drawn.
    int LinesIn(int ch) const
    {
        int n = 0;
        for (const CanvasOp& op : form->Picture2[1]->Ops())
            if (op.kind == CanvasOp::Line && op.color == vm.ChannelColor[ch]) ++n;
        return n;
    }

    PromptScript script;
};

}  // namespace

TEST_F(IndexWindow, OpenShowsTheListWithoutWaitingAndLoadsNothing)
{
    AddMeasurement(3, QStringLiteral("硒汞样品"), QStringLiteral("Se-Hg"), 1.0);
    // An Index row with no FileName: after the showing it is gone from the file and absent from
    // the list.
    Add("Index", {{"FileNo", 9}, {"Element", "As"}, {"LampCurrent", "1"}, {"Pmt", "1"}, {"Concentration", "1"}});
    Add("Index", {{"FileName", "铅"}, {"Date", "2009-06-01"}, {"FileNo", 5}, {"Element", "-Pb"},
                  {"LampCurrent", "70"}, {"Pmt", "300"}, {"Concentration", "5"}});
    Add("Index", {{"FileName", "镉"}, {"Date", "2009-06-02"}, {"FileNo", 6}, {"Element", "Cd-"},
                  {"LampCurrent", "50"}, {"Pmt", "260"}, {"Concentration", "2"}});
    // No Pmt: this row has an empty column, so the list ends at it, and FileNo 8 after it is not
    // listed although that row is whole.
    Add("Index", {{"FileName", "无高压"}, {"Date", "2009-06-03"}, {"FileNo", 7}, {"Element", "As"},
                  {"LampCurrent", "50"}, {"Concentration", "2"}});
    Add("Index", {{"FileName", "其后"}, {"Date", "2009-06-04"}, {"FileNo", 8}, {"Element", "As"},
                  {"LampCurrent", "50"}, {"Pmt", "260"}, {"Concentration", "2"}});

    // The sample grid count before the showing, compared afterwards to show that nothing was
    // loaded.
    const int16_t samples = vm.GridCount[0];
    // The list stops after three entries, so this message is expected with 3 as its count.
    script.ExpectMsgBox(QStringLiteral("文件索引未能全部读取，列表只列出了前3项：\n") +
                            QDir::toNativeSeparators(vm.SampleFilePath),
                        QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    IndexForm& f = Show();
    script.Verify();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("数据库文件"));
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("显示选择"));
    EXPECT_EQ(f.OpenFile->text(), QStringLiteral("文件处理"));
    EXPECT_EQ(f.CloseWindows->text(), QStringLiteral("关闭窗口"));
    EXPECT_FALSE(f.OpenFile->isEnabled());
    EXPECT_TRUE(f.Option1->Value());
    EXPECT_EQ(f.ListView1->View(), lvwIcon);

    // Column widths are in twips, as ColumnWidthTw reports them.
    const std::pair<const char*, int> columns[] = {{"文件名", 1300}, {"日期", 1200}, {"文件号", 1200}, {"元素", 1200},
                                                   {"灯电流", 1200}, {"负高压", 1000}, {"标准液浓度", 1100}};
    ASSERT_EQ(f.ListView1->ColumnCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.ListView1->ColumnText(i), QString::fromUtf8(columns[i].first));
        EXPECT_EQ(f.ListView1->ColumnWidthTw(i), columns[i].second) << columns[i].first;
    }

    // The unnamed row is gone from the file; the row with an empty column ends the list.
    ASSERT_EQ(f.ListView1->ItemCount(), 3);
    EXPECT_EQ(f.ListView1->ItemText(0), QStringLiteral("硒汞样品"));
    EXPECT_EQ(f.ListView1->ItemText(2), QStringLiteral("镉"));
    const QStringList further = {"2009-05-12", "3", "Se-Hg", "60", "280", "1,2,4"};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(f.ListView1->SubItem(0, c), further[c - 1]) << c;
    // Six Index rows were added and the unnamed one is removed, leaving five, each with a
    // FileName.
    const std::vector<Row> index = OlderRows(QStringLiteral("Index"));
    EXPECT_EQ(index.size(), 5u);
    for (const Row& r : index) EXPECT_FALSE(r.value("FileName").isNull());

    // Nothing is loaded by the showing.
    EXPECT_EQ(vm.LegacyFileNo, -1);
    // Still 300, not the 280 stored in MeterCondition for measurement 3.
    EXPECT_EQ(vm.PmtVoltage[0], 300);
    EXPECT_EQ(vm.GridCount[0], samples);
    // StoredLoadCount counts the loads of a stored measurement into the main window.
    EXPECT_EQ(form->StoredLoadCount, 0);

    // The pick: the file number and the elements of both channels.
    const struct { int item; int no; const char* a; const char* b; } picks[] = {
        {0, 3, "Se", "Hg"}, {1, 5, "", "Pb"}, {2, 6, "Cd", ""},
    };
    // A click sets LegacyFileNo and splits the Element text: "Se-Hg" gives Se and Hg, "-Pb" an
    // empty channel A, and "Cd-" an empty channel B.
    for (const auto& p : picks) {
        f.ListView1->ClickItem(p.item);
        EXPECT_EQ(vm.LegacyFileNo, p.no);
        EXPECT_EQ(vm.LegacyFileElement[0], QString::fromUtf8(p.a)) << p.item;
        EXPECT_EQ(vm.LegacyFileElement[1], QString::fromUtf8(p.b)) << p.item;
    }
    // The file button, disabled when the window was shown, is enabled once an item has been
    // picked.
    EXPECT_TRUE(f.OpenFile->isEnabled());

    // Option2 switches to report view, where the raw Element text such as "-Pb" shows in column 3;
    // Option1 goes back to icons.
    f.Option2->click();
    EXPECT_EQ(f.ListView1->View(), lvwReport);
    EXPECT_EQ(f.ListView1->ReportView()->topLevelItem(1)->text(3), QStringLiteral("-Pb"));
    f.Option1->click();
    EXPECT_EQ(f.ListView1->View(), lvwIcon);
}

TEST_F(IndexWindow, ElementTextsSplitIntoTheTwoChannels)
{
    // Text before the dash goes to a and text after it to b; no dash puts everything in a, and an
    // empty text gives two empty parts.
    const struct { const char* e; const char* a; const char* b; } cases[] = {
        {"As-Sb", "As", "Sb"}, {"-Sb", "", "Sb"}, {"As", "As", ""}, {"As-", "As", ""}, {"", "", ""}, {"Hg", "Hg", ""},
    };
    for (const auto& c : cases) {
        // Both outputs start as "x", so an output the split leaves unwritten would fail the
        // assert.
        QString a = QStringLiteral("x"), b = QStringLiteral("x");
        SplitIndexElements(QString::fromUtf8(c.e), a, b);
        EXPECT_EQ(a, QString::fromUtf8(c.a)) << c.e;
        EXPECT_EQ(b, QString::fromUtf8(c.b)) << c.e;
    }
}

TEST_F(IndexWindow, EveryReturnToTheWindowFillsTheListAgain)
{
    AddMeasurement(3, QStringLiteral("一"), QStringLiteral("Se-Hg"), 1.0);
    IndexForm& f = Show();
    ASSERT_EQ(f.ListView1->ItemCount(), 1);
    AddMeasurement(4, QStringLiteral("二"), QStringLiteral("As"), 2.0);
    // Deactivating and then activating the window stands for leaving and returning to it; the list
    // is refilled from the file, so measurement 4, added while the window was up, appears.
    QEvent away(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&f, &away);
    QCoreApplication::sendEvent(&f, &back);
    EXPECT_EQ(f.ListView1->ItemCount(), 2);
}

// A list that stops at an entry it cannot read says so, once: a return to
// the window that finds the same list says nothing more, and the list of the
// repaired file is whole without a word.
TEST_F(IndexWindow, AListThatStopsAtAnUnreadableEntrySaysSo)
{
    AddMeasurement(3, QStringLiteral("一"), QStringLiteral("Se-Hg"), 1.0);
    // Without a Date this second entry cannot be read, so the list stops after one item, and
    // measurement 5 behind it is not listed.
    Add("Index", {{"FileName", "无日期"}, {"FileNo", 4}, {"Element", "As"}, {"LampCurrent", "50"}, {"Pmt", "260"},
                  {"Concentration", "2"}});
    AddMeasurement(5, QStringLiteral("三"), QStringLiteral("As"), 2.0);
    // %1 takes the number of entries listed.
    const QString told = QStringLiteral("文件索引未能全部读取，列表只列出了前%1项：\n");
    const QString file = QDir::toNativeSeparators(vm.SampleFilePath);
    auto returnToTheWindow = [](IndexForm& f) {
        QEvent away(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&f, &away);
        QCoreApplication::sendEvent(&f, &back);
    };

    script.ExpectMsgBox(told.arg(1) + file, QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    IndexForm& f = Show();
    script.Verify();
    EXPECT_EQ(f.ListView1->ItemCount(), 1);

    returnToTheWindow(f);   // the same list: no second message
    script.Verify();
    EXPECT_EQ(f.ListView1->ItemCount(), 1);

    // The bad entry repaired (its date given): the whole list, no message.
    auto db = Database::Open(vm.SampleFilePath);
    auto rs = db->OpenRecordset(QStringLiteral("Index"));
    // MoveFirst and then MoveNext reach the second Index row, the undated one added above.
    rs->MoveFirst();
    rs->MoveNext();
    rs->Edit();
    rs->SetField(QStringLiteral("Date"), QStringLiteral("2009-06-01"));
    rs->Update();
    rs->Close();
    db->Close();
    returnToTheWindow(f);
    script.Verify();
    // All three entries are listed now, and Verify confirms that no further message was queued or
    // shown.
    EXPECT_EQ(f.ListView1->ItemCount(), 3);
}

TEST_F(IndexWindow, OtherElementsAskFirstAndCancelKeepsTheWindowUp)
{
    AddMeasurement(3, QStringLiteral("硒汞"), QStringLiteral("Se-Hg"), 1.0);
    // The memory holds As and Sb while the stored measurement is Se-Hg, so loading it asks the
    // question first.
    vm.ChannelElement[0] = QStringLiteral("As");
    vm.ChannelElement[1] = QStringLiteral("Sb");
    IndexForm& f = Show();
    f.ListView1->ClickItem(0);

    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("调入数据文件"))
        .ExpectMsgBox(kQuestion, QStringLiteral("提示"), vbOKCancel + vbExclamation, vbCancel);
    // ReleaseMouse(2) releases the right button over the list, which opens the popup, and the
    // script picks the load entry; processEvents lets the popup and the message run before Verify.
    f.ListView1->ReleaseMouse(2);
    QCoreApplication::processEvents();
    script.Verify();
    // After Cancel the window stays loaded and nothing from the measurement reaches memory.
    EXPECT_TRUE(IndexForm::Loaded());
    EXPECT_EQ(vm.ChannelElement[0], QStringLiteral("As"));
    EXPECT_EQ(vm.PmtVoltage[0], 300) << "nothing loaded";
    EXPECT_EQ(form->StoredLoadCount, 0);

    // OK through the file button: the stored measurement's channels are in use and filled.
    script.ExpectPopup(QStringList{QStringLiteral("调入数据文件"), QStringLiteral("-"), QStringLiteral("删除文件")},
                       QStringLiteral("调入数据文件"))
        .ExpectMsgBox(kQuestion, QStringLiteral("提示"), vbOKCancel + vbExclamation, vbOK);
    // The chart is cleared so that the LinesIn checks below count only the lines drawn by this
    // load.
    form->Picture2[1]->Cls();
    f.OpenFile->click();
    script.Verify();
    EXPECT_FALSE(IndexForm::Loaded());
    EXPECT_EQ(form->StoredLoadCount, 1);
    EXPECT_EQ(vm.ChannelElement[0], QStringLiteral("Se"));
    EXPECT_EQ(vm.ChannelElement[1], QStringLiteral("Hg"));
    // -1 is vbTrue: both channels are in use because the stored Element names both.
    EXPECT_EQ(vm.ChannelOn[0], -1);
    EXPECT_EQ(vm.ChannelOn[1], -1);
    EXPECT_EQ(vm.PmtVoltage[0], 280);
    FlexGrid* stds = form->MSFlexGrid1[1];
    // Standard grid row 3 holds the third point, 4 and 400 at scale 1, in columns 2 and 3 for
    // channel A and 7 and 8 for channel B.
    EXPECT_EQ(stds->TextMatrix(3, 2), QStringLiteral("4.000"));
    EXPECT_EQ(stds->TextMatrix(3, 3), QStringLiteral("400.000"));
    EXPECT_EQ(stds->TextMatrix(3, 7), QStringLiteral("4.000"));
    EXPECT_EQ(stds->TextMatrix(3, 8), QStringLiteral("400.000"));
    FlexGrid* samples = form->MSFlexGrid1[0];
    EXPECT_EQ(samples->TextMatrix(1, 1), QStringLiteral("硒汞1"));
    EXPECT_EQ(samples->TextMatrix(1, 8), QStringLiteral("1.500000"));
    EXPECT_EQ(samples->TextMatrix(1, 11), QStringLiteral("2.500000"));
    EXPECT_GT(LinesIn(0), 0) << "curve of channel A drawn";
    EXPECT_GT(LinesIn(1), 0) << "curve of channel B drawn";
}

TEST_F(IndexWindow, MatchingElementsAskNothingAndOnlyLaterLoadsResetTheWindow)
{
    AddMeasurement(3, QStringLiteral("三样"), QStringLiteral("Se-Hg"), 1.0, 3);
    AddMeasurement(5, QStringLiteral("铅"), QStringLiteral("-Pb"), 2.0, 1);
    vm.ChannelElement[0] = QStringLiteral("Se");
    vm.ChannelElement[1] = QStringLiteral("Hg");
    // FurnaceLit and LinkState are preset so that the asserts show which of them a later load
    // resets.
    vm.FurnaceLit = -1;
    vm.LinkState = 2;

    IndexForm* f = &Show();
    f->ListView1->ClickItem(0);
    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("调入数据文件"));
    f->OpenFile->click();
    script.Verify();
    EXPECT_EQ(vm.FurnaceLit, -1) << "the first load resets nothing";
    EXPECT_EQ(vm.GridCount[0], 3);
    EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(3, 1), QStringLiteral("三样3"));

    // The main window is moved to tab 1 so that the later load's reset shows as a return to tab 0.
    form->SSTab1->setTab(1);
    f = &Show();
    f->ListView1->ClickItem(1);
    // "-Pb" gives channel A no element, which differs from Se in memory, so the question is asked.
    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("调入数据文件"))
        .ExpectMsgBox(kQuestion, QStringLiteral("提示"), vbOKCancel + vbExclamation, vbOK);
    f->OpenFile->click();
    script.Verify();
    EXPECT_EQ(vm.FurnaceLit, 0) << "the furnace counts as not lit after the reset";
    EXPECT_EQ(vm.LinkState, 2);
    EXPECT_EQ(vm.SampleFilePath, older);
    EXPECT_EQ(form->SSTab1->Tab(), 0);
    EXPECT_EQ(form->StoredLoadCount, 2);
    EXPECT_EQ(vm.GridCount[0], 1);
    // Header plus one row: the first measurement's three sample rows are not kept.
    EXPECT_EQ(form->MSFlexGrid1[0]->Rows(), 2) << "rows of the first measurement are gone";
    EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(1, 1), QStringLiteral("铅1"));
    // Channel A is off because "-Pb" names no element for it, so its concentration column stays
    // empty.
    EXPECT_EQ(vm.ChannelOn[0], 0);
    EXPECT_EQ(vm.ChannelOn[1], -1);
    EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(1, 8), QString()) << "channel A is not in use";
    EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(1, 11), QStringLiteral("2.500000"));
}

// A later choice in the index loads the window afresh: an editor left open
// over a sample cell closes without committing, and a click on another cell
// afterwards changes nothing.
TEST_F(IndexWindow, AChoiceClosesAnEditorLeftOpenWithoutCommittingIt)
{
    AddMeasurement(3, QStringLiteral("三样"), QStringLiteral("Se-Hg"), 1.0, 3);
    vm.ChannelElement[0] = QStringLiteral("Se");
    vm.ChannelElement[1] = QStringLiteral("Hg");
    // The elements match, so each choice queues only the popup and no question.
    auto choose = [&] {
        IndexForm* f = &Show();
        f->ListView1->ClickItem(0);
        script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("调入数据文件"));
        f->OpenFile->click();
        script.Verify();
    };
    choose();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // These tabs put the sample grid on screen, so a click on a cell opens the Text9 editor.
    form->SSTab1->setTab(1);
    form->SSTab2->setTab(2);
    FlexGrid& samples = *form->MSFlexGrid1[0];
    MouseClickCell(samples, 1, 1);
    ASSERT_FALSE(form->Text9->isHidden());
    // Typing X leaves an edit in the editor that is not committed.
    QTest::keyClicks(form->Text9, "X");

    choose();
    EXPECT_EQ(form->StoredLoadCount, 2);
    EXPECT_TRUE(form->Text9->isHidden());
    EXPECT_EQ(form->EditOpen[0], 0);

    // The window shows the condition page after the load; the click reaches
    // the sample grid behind it as Qt delivers it. Nothing to tell.
    MouseClickCell(samples, 2, 2);
    script.Verify();
    // The typed X reached neither the cell nor vm.SampleID.
    EXPECT_EQ(samples.TextMatrix(1, 1), QStringLiteral("三样1"));
    EXPECT_EQ(vm.SampleID[0], QStringLiteral("三样1"));
    form->hide();
}

TEST_F(IndexWindow, TypeCodeTwoReadsTheCurrentLayoutAndNamesTheTableWhereItEnds)
{
    AddMeasurement(3, QStringLiteral("二型"), QStringLiteral("Se-Hg"), 1.0);
    // InstrID 2 makes the load expect the current layout, which the older tables lack; the message
    // names FIACondition as unreadable and lists every table after it as not read.
    vm.InstrID = 2;
    vm.ChannelElement[0] = QStringLiteral("Se");
    vm.ChannelElement[1] = QStringLiteral("Hg");
    vm.SampleID[0] = QStringLiteral("before");
    IndexForm& f = Show();
    f.ListView1->ClickItem(0);
    // The first table, the pump programme, has the older layout.
    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("调入数据文件"))
        .ExpectMsgBox(QStringLiteral("文件中的数据未能全部调入：\n") + QDir::toNativeSeparators(vm.SampleFilePath) +
                          QStringLiteral("\n无法读取的数据表：FIACondition") +
                          QStringLiteral("\n未读取的数据表：Condition、MeasureCondition、Curve、SamplesMeasure、RSDResult、"
                                         "DLResult、SampleTest"),
                      QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    // The failure is reported by the message rather than thrown, and the window still closes.
    EXPECT_NO_THROW(f.OpenFile->click());
    script.Verify();
    EXPECT_FALSE(IndexForm::Loaded());
    EXPECT_EQ(vm.PmtVoltage[0], 300) << "the older MeterCondition is not read";
    EXPECT_EQ(vm.SampleID[0], QStringLiteral("before")) << "nor its samples";
}

TEST_F(IndexWindow, DeleteRemovesTheNumberFromAllTwelveTablesAndKeepsTheRest)
{
    // Two measurements of two samples each, so a delete takes two SamplesMeasure rows and one row
    // from every other table.
    AddMeasurement(3, QStringLiteral("删"), QStringLiteral("Se-Hg"), 1.0, 2);
    AddMeasurement(4, QStringLiteral("留"), QStringLiteral("As"), 2.0, 2);
    auto before = RowCounts();
    IndexForm& f = Show();
    f.ListView1->ClickItem(0);

    // Cancel deletes nothing and keeps the window.
    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("删除文件"))
        .ExpectMsgBox(kDelete, QStringLiteral("操作提示"), vbOKCancel + vbExclamation, vbCancel);
    f.OpenFile->click();
    script.Verify();
    EXPECT_TRUE(IndexForm::Loaded());
    EXPECT_EQ(RowCounts(), before);

    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("删除文件"))
        .ExpectMsgBox(kDelete, QStringLiteral("操作提示"), vbOKCancel + vbExclamation, vbOK);
    f.OpenFile->click();
    script.Verify();
    EXPECT_FALSE(IndexForm::Loaded());
    // kOlderTables names the twelve tables, and after the delete every row left in them belongs to
    // FileNo 4.
    for (const char* t : kOlderTables) {
        const std::vector<Row> rows = OlderRows(QString::fromLatin1(t));
        const int perMeasurement = std::string(t) == "SamplesMeasure" ? 2 : 1;
        EXPECT_EQ(int(rows.size()), before[t] - perMeasurement) << t;
        for (const Row& r : rows) EXPECT_EQ(r.value("FileNo").toInt(), 4) << t;
    }

    // The entry is gone from the list the next time.
    EXPECT_EQ(Show().ListView1->ItemCount(), 1);
}

TEST_F(IndexWindow, DeleteWithoutAPickDeletesNothingAndClosesTheWindow)
{
    AddMeasurement(3, QStringLiteral("一"), QStringLiteral("Se-Hg"), 1.0);
    const auto before = RowCounts();
    // No item is clicked before the popup, so the confirmed delete removes nothing yet closes the
    // window.
    Show();
    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("删除文件"))
        .ExpectMsgBox(kDelete, QStringLiteral("操作提示"), vbOKCancel + vbExclamation, vbOK);
    IndexForm::Get().ListView1->ReleaseMouse(2);
    QCoreApplication::processEvents();
    script.Verify();
    EXPECT_FALSE(IndexForm::Loaded());
    EXPECT_EQ(RowCounts(), before);
}

TEST_F(IndexWindow, DeleteFromAFileLackingATableNamesItAndDeletesNothing)
{
    // The same layout without table Summary.
    QFile schema(QStringLiteral(VYR_LEGACY_SCHEMA));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(schema.readAll());
    const QString summary = QStringLiteral("CREATE TABLE \"Summary\"     (\"FileNo\" SMALLINT);");
    ASSERT_TRUE(text.contains(summary));
    text.remove(summary);
    const QString reduced = folder->File(QStringLiteral("reduced.sql"));
    QFile out(reduced);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    QFile::remove(older);
    ASSERT_EQ(QProcess::execute(QStringLiteral(VYR_MKDATA_TOOL), {reduced, older}), 0);
    Add("Index", {{"FileName", "一"}, {"Date", "2009-05-12"}, {"FileNo", 3}, {"Element", "As"},
                  {"LampCurrent", "60"}, {"Pmt", "280"}, {"Concentration", "1"}});
    // Rows in four tables under FileNo 3 that must survive: the missing Summary is reported and
    // nothing at all is deleted.
    for (const char* t : {"aStandard", "bStandard", "DLResult", "SamplesMeasure"}) Add(QString::fromLatin1(t), {{"FileNo", 3}});

    IndexForm& f = Show();
    f.ListView1->ClickItem(0);
    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("删除文件"))
        .ExpectMsgBox(kDelete, QStringLiteral("操作提示"), vbOKCancel + vbExclamation, vbOK)
        .ExpectMsgBox(QStringLiteral("数据文件中没有表“Summary”，没有删除任何数据！"), QStringLiteral("操作提示"),
                      vbOKOnly + vbExclamation, vbOK);
    f.OpenFile->click();
    script.Verify();
    for (const char* t : {"Index", "aStandard", "bStandard", "DLResult", "SamplesMeasure"})
        EXPECT_EQ(OlderRows(QString::fromLatin1(t)).size(), 1u) << t;
}

TEST_F(IndexWindow, CloseButtonMarksTheLinkAndTheCloseBoxLeavesIt)
{
    // Closing by the close box leaves LinkState at 2; only the CloseWindows button sets it to 3.
    vm.LinkState = 2;
    IndexForm* f = &Show();
    f->close();
    EXPECT_FALSE(IndexForm::Loaded());
    EXPECT_EQ(vm.LinkState, 2);

    f = &Show();
    f->CloseWindows->click();
    EXPECT_FALSE(IndexForm::Loaded());
    EXPECT_EQ(vm.LinkState, 3);
}

TEST_F(IndexWindow, MenuShowsTheWindowModallyOrBringsTheOpenOneToTheFront)
{
    AddMeasurement(3, QStringLiteral("一"), QStringLiteral("Se-Hg"), 1.0);
    int listed = -1;
    // The menu shows the form modally, and this callback runs while it is up; LegacyFileNo reads
    // -1 inside even though 8 was set before, so the showing clears the previous pick.
    script.ExpectForm(QStringLiteral("IndexForm"), [&](QDialog& d) {
        auto& f = static_cast<IndexForm&>(d);
        listed = f.ListView1->ItemCount();
        EXPECT_EQ(vm.LegacyFileNo, -1);
        f.CloseWindows->click();
    });
    vm.LegacyFileNo = 8;
    form->DBFileIndex_Click();
    script.Verify();
    EXPECT_EQ(listed, 1);
    EXPECT_FALSE(IndexForm::Loaded());

    // Up without waiting: no second, modal showing.
    IndexForm& f = Show();
    // With the window already up without waiting, the menu brings it forward rather than opening a
    // second, modal one.
    form->DBFileIndex_Click();
    EXPECT_TRUE(IndexForm::Loaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
}

TEST_F(IndexWindow, OpeningAnOlderDatabaseShowsTheIndexWithoutWaitingAndLoadsNothing)
{
    AddMeasurement(3, QStringLiteral("硒汞"), QStringLiteral("Se-Hg"), 1.0);
    // The start state has no older database open and the menu item disabled; choosing the older
    // file in the dialog opens it, enables the item and shows the index without waiting.
    vm.LegacyFileOpen = 0;
    vm.SampleFilePath = file;
    form->Label31->setText(file);
    form->DBFileIndex->setEnabled(false);
    script.ExpectFileDialog(CommonDialogKind::Open, older);
    form->LoadDataBase_Click();
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, older);
    EXPECT_EQ(vm.LegacyFileOpen, 1);
    EXPECT_TRUE(form->DBFileIndex->isEnabled());
    ASSERT_TRUE(IndexForm::Loaded());
    IndexForm& f = IndexForm::Get();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(f.ListView1->ItemCount(), 1);
    EXPECT_EQ(vm.LegacyFileNo, -1);
    EXPECT_EQ(vm.PmtVoltage[0], 300) << "nothing loaded";
}

TEST_F(IndexWindow, AFileThatIsNoDatabaseOfOursIsRefusedWithoutAnIndex)
{
    vm.LegacyFileOpen = 0;
    vm.SampleFilePath = file;
    form->Label31->setText(file);
    const QString junk = folder->File(QStringLiteral("Sample/旧格式.mdb"));
    QFile out(junk);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // 24 bytes of header text and other data that are not a database of this program; the file is
    // refused with a message, and SampleFilePath and LegacyFileOpen stay as they were.
    out.write("Standard Jet DB\0not ours", 24);
    out.close();
    script.ExpectFileDialog(CommonDialogKind::Open, junk)
        .ExpectMsgBox(QStringLiteral("所选文件不是本软件的数据文件，不能打开：\n") + QDir::toNativeSeparators(junk),
                      QStringLiteral("操作提示"), vbOKOnly + vbExclamation, vbOK);
    form->LoadDataBase_Click();
    script.Verify();
    EXPECT_FALSE(IndexForm::Loaded());
    EXPECT_EQ(vm.SampleFilePath, file);
    EXPECT_EQ(vm.LegacyFileOpen, 0);
}
