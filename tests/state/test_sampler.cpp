// Autosampler type: tray geometry, the selection dialog and the configuration view.
#include "StateFixture.h"

#include "ConfigRows.h"
#include "support/PromptScript.h"
#include "platform/Files.h"
#include "state/Furaultt.h"
#include "state/InstrConfig.h"
#include "state/SamplerTable.h"
#include "state/frmSamplerAuto.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest/QTest>
#include <sqlite3.h>
#include <vector>

namespace {

// Copies the whole fixed array vm.SamplerPos into a vector, so one EXPECT_EQ can compare it with a
// brace list and print both sides on a mismatch. Every expected list in this file has nine values.
std::vector<int> SamplerPositions()
{
    return std::vector<int>(std::begin(vm.SamplerPos), std::end(vm.SamplerPos));
}

// Runs the autosampler dialog, choosing the list entry `choice` and pressing "确定".
void ChooseSampler(PromptScript& script, int choice)
{
    // The handler runs when the modal form registered as "frmSamplerAuto" comes up. It sets the
    // list index before clicking Command1, so the dialog reads the chosen entry when it accepts.
    script.ExpectForm("frmSamplerAuto", [choice](QDialog& f) {
        auto& dlg = static_cast<frmSamplerAuto&>(f);
        dlg.Combo1->setCurrentIndex(choice);
        dlg.Command1->click();
    });
}

// Runs raw SQL on the configuration database, bypassing the program's own access layer. A failed
// open ends only this helper, not the calling test, because ASSERT_EQ returns from the void
// function it is in. The SQLite error text is printed next to the failed EXPECT and then freed.
void Exec(const QString& dbPath, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

} // namespace

// For each of the eight types, builds the table from a clean module and checks three things: the
// positions, the tray count, and that BlankPl[0] equals position 4. For example, type 5 gives {0,
// 254, 1, 255, 10, …}, a tray of 180 and a blank of 10.
TEST(SamplerTableTest, GeometryOfEveryType)
{
    struct Case {
        uint8_t type;
        std::vector<int> pos;
        int tray;
    };
    // Types 0, 2 and 4 share one position list but have trays of 129, 79 and 159. Types 5, 6 and 7
    // share another list with trays of 180, 134 and 69. So the tray count is checked separately
    // from the positions.
    const Case cases[] = {
        {0, {0, 0, 3, 2, 13, 15, 2, 11, 15}, 129},      {1, {0, 0, 1, 129, 10, 11, 129, 11, 15}, 129},
        {2, {0, 0, 3, 2, 13, 15, 2, 11, 15}, 79},       {3, {0, 0, 1, 87, 10, 11, 87, 11, 15}, 87},
        {4, {0, 0, 3, 2, 13, 15, 2, 11, 15}, 159},      {5, {0, 254, 1, 255, 10, 11, 255, 11, 15}, 180},
        {6, {0, 254, 1, 255, 10, 11, 255, 11, 15}, 134}, {7, {0, 254, 1, 255, 10, 11, 255, 11, 15}, 69},
    };
    for (const Case& c : cases) {
        // Resetting inside the loop keeps geometry left by the previous type out of the next case.
        ResetModule();
        vm.InstrCfg[InstrCfgIndex::SamplerType] = c.type;
        SetSamplerTable();
        EXPECT_EQ(SamplerPositions(), c.pos) << int(c.type);
        EXPECT_EQ(vm.TrayPositions, c.tray) << int(c.type);
        EXPECT_EQ(vm.BlankPl[0], c.pos[4]) << int(c.type);
    }
    // Resets after the loop so later tests do not start with type 7's geometry.
    ResetModule();
}

using SamplerDialog = StateTest;

// With type 3 configured, the dialog must list eight entries and preselect index 3.
TEST_F(SamplerDialog, ListsTheTypesAndPreselectsTheConfiguredOne)
{
    InitModuleDefaults();
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 3;
    frmSamplerAuto& dlg = frmSamplerAuto::Get();
    EXPECT_EQ(dlg.windowTitle(), "自动进样器选择");
    ASSERT_EQ(dlg.Combo1->count(), 8);
    EXPECT_EQ(dlg.Combo1->itemText(5), "圆盘180位自动进样器");
    EXPECT_EQ(dlg.Combo1->currentIndex(), 3);
    // Typing does not pick an entry.
    QTest::keyClick(dlg.Combo1, Qt::Key_A);
    QTest::keyClick(dlg.Combo1, Qt::Key_9);
    EXPECT_EQ(dlg.Combo1->currentIndex(), 3);
    // Unloads the dialog so the next Get builds it again and reads the new type.
    frmSamplerAuto::Unload();

    // Type 12 is past the eight entries, so no entry is selected and the index is -1.
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 12;
    EXPECT_EQ(frmSamplerAuto::Get().Combo1->currentIndex(), -1);
    frmSamplerAuto::Unload();
}

// The closed list shows every type whole: its text field is as wide as the
// text in the list's font.
TEST_F(SamplerDialog, ClosedListShowsEveryTypeWhole)
{
    InitModuleDefaults();
    for (uint8_t type : {0, 1, 5, 7}) {
        vm.InstrCfg[InstrCfgIndex::SamplerType] = type;
        frmSamplerAuto& dlg = frmSamplerAuto::Get();
        dlg.show();
        // The edit-field rectangle is taken for a non-editable combo box. The test passes when the
        // current text's advance, in the combo's own font, fits inside that width.
        QStyleOptionComboBox opt;
        opt.initFrom(dlg.Combo1);
        opt.editable = false;
        const QRect field =
            dlg.Combo1->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, dlg.Combo1);
        const QString text = dlg.Combo1->currentText();
        EXPECT_LE(dlg.Combo1->fontMetrics().horizontalAdvance(text), field.width()) << text.toStdString();
        frmSamplerAuto::Unload();
    }
    // The longest entries, by name.
    for (const char* text : {"方盘129位自动进样器", "圆盘180位自动进样器"}) {
        frmSamplerAuto& dlg = frmSamplerAuto::Get();
        dlg.show();
        QStyleOptionComboBox opt;
        opt.initFrom(dlg.Combo1);
        const QRect field =
            dlg.Combo1->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, dlg.Combo1);
        EXPECT_LE(dlg.Combo1->fontMetrics().horizontalAdvance(QString::fromUtf8(text)), field.width()) << text;
        frmSamplerAuto::Unload();
    }
}

TEST_F(SamplerDialog, NewTypeChangesGeometryAndEveryConfigurationRow)
{
    // A second configuration row lets the test check that the new type reaches every row, giving
    // {5, 5}, and not just the first.
    AddConfigRow(ConfigDb(), {{"InstrType", "second"}});
    InitModuleDefaults();  // sampler type 0 from the delivered row
    ASSERT_EQ(vm.InstrCfg[InstrCfgIndex::SamplerType], 0);
    PromptScript script;
    ChooseSampler(script, 5);
    frmSamplerAuto::ShowModal();
    script.Verify();

    EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::SamplerType], 5);
    EXPECT_EQ(SamplerPositions(), (std::vector<int>{0, 254, 1, 255, 10, 11, 255, 11, 15}));
    EXPECT_EQ(vm.TrayPositions, 180);
    EXPECT_EQ(vm.BlankPl[0], 10);
    EXPECT_EQ(ConfigColumn(ConfigDb(), "SamplerType"), (QList<QVariant>{5, 5}));
    // After a successful OK the dialog is unloaded.
    EXPECT_FALSE(frmSamplerAuto::Loaded());

    // The next start reads the new type.
    ResetModule();
    ASSERT_TRUE(LoadInstrConfigRow());
    EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::SamplerType], 5);
}

// The rows start at types 2 and 6 and the module at type 2. Choosing 2 again still writes 2 to
// both rows, yet position 4, edited to 40, must survive.
TEST_F(SamplerDialog, SameTypeRewritesRowsButKeepsEditedPositions)
{
    SetConfigFields(ConfigDb(), {{"SamplerType", 2}});
    AddConfigRow(ConfigDb(), {{"SamplerType", 6}});
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 2;
    InitModuleDefaults();
    vm.SamplerPos[4] = 40;  // edited in the conditions dialog
    PromptScript script;
    ChooseSampler(script, 2);
    frmSamplerAuto::ShowModal();
    EXPECT_EQ(vm.SamplerPos[4], 40);
    EXPECT_EQ(ConfigColumn(ConfigDb(), "SamplerType"), (QList<QVariant>{2, 2}));
}

// Command2 after selecting entry 7 must leave the type, the tray of 129 and the single stored row
// all unchanged.
TEST_F(SamplerDialog, CancelChangesNothing)
{
    InitModuleDefaults();
    PromptScript script;
    script.ExpectForm("frmSamplerAuto", [](QDialog& f) {
        auto& dlg = static_cast<frmSamplerAuto&>(f);
        dlg.Combo1->setCurrentIndex(7);
        dlg.Command2->click();
    });
    frmSamplerAuto::ShowModal();
    EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::SamplerType], 0);
    EXPECT_EQ(vm.TrayPositions, 129);
    EXPECT_EQ(ConfigColumn(ConfigDb(), "SamplerType"), (QList<QVariant>{0}));
}

// Two ways of making the write fail: the database file removed, or a trigger that aborts the
// update. Each must show the warning and leave the type and geometry as they were.
TEST_F(SamplerDialog, FailedWriteKeepsConfigurationAndSaysSo)
{
    const QString failure = "自动进样器类型无法写入仪器配置文件，设置没有改变！";
    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
    };
    const Case cases[] = {
        {"database missing", [](const QString& db) { ASSERT_TRUE(KillFile(db)); }},
        {"second row refused",
         [](const QString& db) {
             AddConfigRow(db, {{"InstrType", "second"}});
             // The trigger aborts only updates of the row whose InstrType is 'second', so the
             // first row could be updated on its own. The expected {0, 0} shows that no partial
             // write remains.
             Exec(db, "CREATE TRIGGER refuse BEFORE UPDATE ON InstrPara WHEN OLD.InstrType = 'second' "
                      "BEGIN SELECT RAISE(ABORT, 'locked'); END;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own program folder, so a deleted file or a trigger from one case
        // cannot reach the next.
        ProgramFolder fresh;
        ASSERT_TRUE(fresh.Ok());
        const QString db = fresh.File("SourceDataBase/仪器配置.mdb");
        ResetModule();
        InitModuleDefaults();
        const std::vector<int> before = SamplerPositions();
        c.damage(db);

        PromptScript script;
        script.ExpectForm("frmSamplerAuto", [&](QDialog& f) {
            auto& dlg = static_cast<frmSamplerAuto&>(f);
            dlg.Combo1->setCurrentIndex(5);
            dlg.Command1->click();
            // This is checked inside the handler, after the failed OK, while the modal dialog is
            // still running. Command2 then closes it.
            EXPECT_TRUE(frmSamplerAuto::Loaded());  // stays open for another try
            dlg.Command2->click();
        });
        script.ExpectMsgBox(failure, "操作提示", vbExclamation, vbOK);
        frmSamplerAuto::ShowModal();
        script.Verify();

        EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::SamplerType], 0);
        EXPECT_EQ(SamplerPositions(), before);
        EXPECT_EQ(vm.TrayPositions, 129);
        // In the missing-database case there is no file left to read, so the rows are checked only
        // when it exists.
        if (FileExists(db)) {
            EXPECT_EQ(ConfigColumn(db, "SamplerType"), (QList<QVariant>{0, 0}));  // all rows or none
        }
    }
}

using ConfigurationView = StateTest;

// Several expected texts end with a space, and the comparison is exact.
TEST_F(ConfigurationView, RowsFromTheConfiguration)
{
    ASSERT_TRUE(LoadInstrConfigRow());  // M153/M154/M15E, sampler type 0, 2 pumps
    InitModuleDefaults();
    Furaultt& view = Furaultt::Get();
    EXPECT_EQ(view.windowTitle(), "仪器配置");
    EXPECT_EQ(view.Label1[5]->text(), "自动进样器类型：");
    EXPECT_EQ(view.Label2[0]->text(), "Vyr-M153/M154/M15E");
    EXPECT_EQ(view.Label2[1]->text(), "2道");
    EXPECT_EQ(view.Label2[2]->text(), "2支");
    EXPECT_EQ(view.Label2[3]->text(), "自动进样 ");
    EXPECT_EQ(view.Label2[4]->text(), "恒温－手动升降原子化器 ");
    EXPECT_EQ(view.Label2[5]->text(), "129位方盘自动进样器 ");
    EXPECT_EQ(view.Label2[6]->text(), "蠕动泵进样 ");
    EXPECT_EQ(view.Label2[7]->text(), "2个");
    EXPECT_EQ(view.Label2[8]->text(), "阵列式电磁阀控制气路 ");
    Furaultt::Unload();
}

// Sets the model, type and tray directly, without SetSamplerTable, so only the view's text choice
// is tested. For example, M412 with type 1 shows "无", M418 shows "Vyr-M418/M417", and type 9 gives
// an empty text.
TEST_F(ConfigurationView, ModelSpecialCases)
{
    struct Case {
        uint8_t id;
        const char* model;
        uint8_t sampler;
        int tray;
        const char* modelText;
        const char* samplerText;
    };
    const Case cases[] = {
        {5, "M412", 1, 129, "Vyr-M412", "无"},
        {3, "M421", 1, 129, "Vyr-M421", "129位圆盘自动进样器 "},
        {8, "M418", 5, 180, "Vyr-M418/M417", "180位圆盘自动进样器 "},
        {14, "M000", 0, 129, "Vyr-M000", "无"},
        {1, "M153", 9, 129, "Vyr-M153", ""},
    };
    for (const Case& c : cases) {
        ResetModule();
        vm.InstrID = c.id;
        vm.InstrType = c.model;
        vm.InstrCfg[InstrCfgIndex::SamplerType] = c.sampler;
        vm.TrayPositions = static_cast<int16_t>(c.tray);
        Furaultt& view = Furaultt::Get();
        EXPECT_EQ(view.Label2[0]->text(), c.modelText) << c.model;
        EXPECT_EQ(view.Label2[5]->text(), c.samplerText) << c.model;
        Furaultt::Unload();
    }
}

// Values past an item's table give an empty string. Item 4 instead formats the number, so 0 gives
// "0个", and item 5 with 9 still gives its text.
TEST(ConfigItemTextTest, ValuesOutsideTheTables)
{
    EXPECT_EQ(Furaultt::ConfigItemText(0, 1), "手动进样 ");
    EXPECT_EQ(Furaultt::ConfigItemText(0, 2), "");
    EXPECT_EQ(Furaultt::ConfigItemText(1, 1), "恒温－自动升降原子化器 ");
    EXPECT_EQ(Furaultt::ConfigItemText(1, 3), "");
    EXPECT_EQ(Furaultt::ConfigItemText(3, 1), "注射泵进样 ");
    EXPECT_EQ(Furaultt::ConfigItemText(3, 2), "");
    EXPECT_EQ(Furaultt::ConfigItemText(4, 0), "0个");
    EXPECT_EQ(Furaultt::ConfigItemText(5, 9), "阵列式电磁阀控制气路 ");
    EXPECT_EQ(Furaultt::ConfigItemText(6, 0), "");
}

// The view must be hidden inside the handler, right after OK, and unloaded once ShowModal returns.
TEST_F(ConfigurationView, OkCloses)
{
    InitModuleDefaults();
    PromptScript script;
    script.ExpectForm("Furaultt", [](QDialog& f) {
        auto& view = static_cast<Furaultt&>(f);
        view.OKButton->click();
        EXPECT_FALSE(view.isVisible());
    });
    Furaultt::ShowModal();
    script.Verify();
    EXPECT_FALSE(Furaultt::Loaded());
}
