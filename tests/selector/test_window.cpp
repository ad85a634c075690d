// The window's life: closing without writing, the closing question, failed
// writes, what Vyrwork reads afterwards, and how the window looks.
#include "KestrinFixture.h"

#include "support/ProgramFolder.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "selector/InstrParaStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace kestrintest;

namespace {

QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString FailureText(const QString& dbPath) {
    return QStringLiteral("仪器型号没有保存：不能写入仪器配置文件\n%1\n原来的仪器型号保持不变。")
        .arg(QDir::toNativeSeparators(dbPath));
}

}  // namespace

TEST_F(KestrinTest, WindowCaptionsAndButtons) {
    MakeDb({ModelRow(1, "M362")});
    frmKestrin& f = Open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("选择仪器型号"));
    EXPECT_EQ(f.cmdOK->text(), QStringLiteral("确定"));
    EXPECT_EQ(f.cmdCancel->text(), QStringLiteral("退出"));
    EXPECT_EQ(f.size(), QSize(802, 504));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);

    // Captions from the top row to the bottom one.
    const char* const captions[8] = {
        "双道半自动进样原子荧光光度计，请选择型号：", "双道自动进样原子荧光光度计，请选择型号：",
        "四灯双道蠕动泵原子荧光光度计，请选择型号：", "单注射泵原子荧光光度计，请选择型号：",
        "双注射泵原子荧光光度计，请选择型号：",       "形态一体机荧光总量软件，请选择型号：",
        "四灯四道原子荧光光度计，请选择型号：",       "蠕动泵升级形态系列，请选择型号：",
    };
    const int groupOnRow[8] = {0, 1, 2, 3, 6, 4, 7, 5};
    int lastY = -1;
    for (int row = 0; row < 8; ++row) {
        const int g = groupOnRow[row];
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(f.Label1[g]->text(), QString::fromUtf8(captions[row]));
        EXPECT_TRUE(f.Label1[g]->font().bold());
        const int y = f.Option1[g]->mapTo(&f, QPoint(0, 0)).y();
        EXPECT_GT(y, lastY);
        lastY = y;
        // Picture, caption and list on one row, left to right, and the whole caption fits.
        EXPECT_LT(f.Option1[g]->geometry().right(), f.Label1[g]->geometry().left());
        EXPECT_LT(f.Label1[g]->geometry().right(), f.Combo1[g]->geometry().left());
        EXPECT_LE(f.Label1[g]->fontMetrics().horizontalAdvance(f.Label1[g]->text()), f.Label1[g]->width());
        EXPECT_FALSE(f.Option1[g]->icon().isNull());
    }
    // Confirm above exit, both to the right of the groups.
    EXPECT_LT(f.cmdOK->y(), f.cmdCancel->y());
    EXPECT_GT(f.cmdOK->x(), f.Combo1[0]->mapTo(&f, QPoint(f.Combo1[0]->width(), 0)).x());
}

TEST_F(KestrinTest, ExitWritesNothing) {
    MakeDb({ModelRow(2, "M363"), ModelRow(5, "M412", 4)});
    const QByteArray before = FileHash(DbPath());
    frmKestrin& f = Open();
    Choose(7, 1);
    f.cmdCancel->click();
    EXPECT_FALSE(frmKestrin::Loaded());
    Flush();
    EXPECT_EQ(FileHash(DbPath()), before);
    EXPECT_TRUE(script.Seen().isEmpty());
}

TEST_F(KestrinTest, CloseBoxWritesNothing) {
    MakeDb({ModelRow(2, "M363")});
    const QByteArray before = FileHash(DbPath());
    frmKestrin& f = Open();
    Choose(6, 0);
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(frmKestrin::Loaded());
    Flush();
    EXPECT_EQ(FileHash(DbPath()), before);
}

// Cancel in the closing question keeps the window with the row written; a second
// confirmation writes again, and OK closes the window.
TEST_F(KestrinTest, ClosingQuestionCancelKeepsWindowOkCloses) {
    MakeDb({ModelRow(0, "M361")});
    frmKestrin& f = Open();
    Choose(2, 1);
    Confirm(vbCancel);
    ASSERT_TRUE(frmKestrin::Loaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ChosenGroup(), 2);
    EXPECT_EQ(f.Combo1[2]->currentIndex(), 1);
    auto rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toLongLong(), 5);

    Choose(6, 1);
    Confirm(vbOK);
    EXPECT_FALSE(frmKestrin::Loaded());
    Flush();
    rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toLongLong(), 16);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("M435/M436/M437"));
    EXPECT_EQ(rows[0][5].toLongLong(), 5);
}

// A confirmation that cannot be stored says so and leaves the stored row whole.
TEST_F(KestrinTest, FailedWriteKeepsTheOldRow) {
    const QString fields =
        "InstrID BYTE, InstrType TEXT(%1), Channel BYTE, sampleauto BYTE, AutoHeight BYTE, SamplerType BYTE, "
        "pumptype BYTE, pumpno BYTE, gastype BYTE, pGas BYTE, zGas BYTE";
    const struct {
        const char* name;
        QString schema;
        bool hasReadLen;
        QString afterOldRow;
    } cases[] = {
        {"table without CommReadLen", "CREATE TABLE InstrPara (" + fields.arg(50) + ");", false, {}},
        {"model text field too narrow", "CREATE TABLE InstrPara (" + fields.arg(4) + ", CommReadLen BYTE);", true, {}},
        {"new row refused by the file", "CREATE TABLE InstrPara (" + fields.arg(50) + ", CommReadLen BYTE);", true,
         "CREATE TRIGGER refuse BEFORE INSERT ON InstrPara BEGIN SELECT RAISE(ABORT, 'refused'); END;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(DbPath());
        ASSERT_TRUE(CreateDb(DbPath(), c.schema));
        auto old = ModelRow(2, "M363");
        if (!c.hasReadLen) old.pop_back();
        ASSERT_TRUE(InsertRow(DbPath(), old));
        if (!c.afterOldRow.isEmpty()) {
            ASSERT_TRUE(Exec(DbPath(), c.afterOldRow));
        }

        frmKestrin& f = Open();
        ASSERT_EQ(f.ChosenGroup(), 1);
        ASSERT_EQ(f.Combo1[1]->currentIndex(), 4);
        Choose(4, 1);  // "LC-VyrM527蠕动泵系列": longer than 4 characters
        script.ExpectMsgBox(FailureText(DbPath()), kTitle, vbOKOnly | vbCritical, vbOK);
        f.cmdOK->click();
        script.Verify();
        EXPECT_TRUE(frmKestrin::Loaded());
        // The old row, whole and alone.
        const auto after = ReadRows(DbPath(), int(old.size()));
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0], old);
        frmKestrin::Unload();
        Flush();
    }
}

// Without a database the confirmation says it cannot write and creates no file.
TEST_F(KestrinTest, ConfirmWithoutDatabaseSaysSo) {
    frmKestrin& f = Open();
    script.ExpectMsgBox(FailureText(DbPath()), kTitle, vbOKOnly | vbCritical, vbOK);
    f.cmdOK->click();
    EXPECT_FALSE(QFile::exists(DbPath()));
    EXPECT_TRUE(frmKestrin::Loaded());
}

// Confirming an unchanged preselection puts back the model's own accessory bytes.
TEST_F(KestrinTest, ConfirmRestoresTheModelsSamplerType) {
    auto stored = ModelRow(2, "M367");
    stored[5] = qlonglong(7);  // changed by Vyrwork's autosampler dialog
    MakeDb({stored});
    Open();
    Confirm(vbCancel);
    const auto rows = ReadRows(DbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][5].toLongLong(), 1);
}

// Vyrwork's start reads the first row: code, model text, channels, reply length
// and the accessory bytes sampleauto to zGas, each through its typed read.
TEST_F(KestrinTest, VyrworkReadsTheNewModel) {
    MakeDb({ModelRow(1, "M153/M154/M15E")});
    Open();
    Choose(7, 1);
    Confirm(vbOK);
    Flush();

    auto db = Database::Open(DbPath());
    auto rs = db->OpenRecordset(QStringLiteral("InstrPara"));
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Fields("InstrID").Byte(), 18);
    EXPECT_EQ(rs->Fields("InstrType").Text(), QStringLiteral("M428"));
    EXPECT_EQ(rs->Fields("Channel").Byte(), 4);
    EXPECT_EQ(rs->Fields("CommReadLen").Byte(), 5);
    const char* cfgFields[8] = {"sampleauto", "AutoHeight", "SamplerType", "pumptype",
                                "pumpno",     "gastype",    "pGas",        "zGas"};
    const uint8_t cfg[8] = {0, 3, 0, 0, 2, 0, 3, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rs->Fields(cfgFields[i]).Byte(), cfg[i]) << cfgFields[i];
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());
    rs->Close();
    db->Close();
}

// The delivered configuration database: Kestrin in SourceDataBase writes the file Vyrwork reads.
TEST(KestrinDelivered, WritesTheDeliveredDatabase) {
    ASSERT_TRUE(ProgramFolder::DeliveredAvailable()) << "delivered program folder not built";
    ProgramFolder folder;
    ASSERT_TRUE(folder.Ok()) << folder.Error().toStdString();
    const QString vyrworkFile = folder.File(QStringLiteral("SourceDataBase/仪器配置.mdb"));
    ASSERT_TRUE(QFile::exists(vyrworkFile));
    SetAppPath(folder.File(QStringLiteral("SourceDataBase")));  // Kestrin's own folder
    EXPECT_EQ(QFileInfo(kestrin::ConfigDbPath()).canonicalFilePath(), QFileInfo(vyrworkFile).canonicalFilePath());
    {
        PromptScript script;
        frmKestrin& f = frmKestrin::Get();
        f.Option1[3]->click();
        f.Combo1[3]->setCurrentIndex(1);
        script.ExpectMsgBox(kDoneQuestion, kTitle, kDoneFlags, vbOK);
        f.cmdOK->click();
        EXPECT_FALSE(frmKestrin::Loaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto rows = ReadRows(vyrworkFile);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toLongLong(), 8);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("M418/M417/T系列"));
    EXPECT_EQ(rows[0][2].toLongLong(), 4);
    EXPECT_EQ(rows[0][6].toLongLong(), 1);
}

// What the window draws: the whole window at its fixed size, every group's
// caption whole inside the frame on a row of its own, the chosen group's
// caption dark red.
TEST_F(KestrinTest, PictureShowsEveryGroupCaptionWhole) {
    MakeDb({ModelRow(15, "M431/M432/M433")});
    frmKestrin& f = Open();
    QCoreApplication::processEvents();
    const QImage img = f.grab().toImage();
    EXPECT_EQ(img.size(), f.size());
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the window has a fixed size";
    EXPECT_EQ(f.windowTitle(), QStringLiteral("选择仪器型号"));
    EXPECT_EQ(f.cmdOK->text(), QStringLiteral("确定"));
    EXPECT_EQ(f.cmdCancel->text(), QStringLiteral("退出"));
    QList<int> tops;
    for (int g = 0; g < 8; ++g) {
        SCOPED_TRACE(g);
        QLabel* cap = f.Label1[g];
        ASSERT_TRUE(cap->isVisible());
        EXPECT_FALSE(cap->text().isEmpty());
        EXPECT_LE(cap->fontMetrics().horizontalAdvance(cap->text()), cap->width()) << "caption cut off";
        EXPECT_TRUE(f.Frame1->rect().contains(cap->geometry())) << "caption outside the frame";
        EXPECT_TRUE(f.rect().contains(f.Combo1[g]->mapTo(&f, f.Combo1[g]->rect().bottomRight())));
        for (int t : tops) EXPECT_GE(std::abs(cap->y() - t), cap->height()) << "captions overlap";
        tops << cap->y();
    }
    EXPECT_EQ(f.Label1[6]->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(f.Label1[1]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}
