// The application's one catch: an error escaping the handler of an event Qt
// delivers (a key, a click, a timer) is told and the program goes on; the
// texts name the file and what failed with it.
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Database.h"
#include "support/PromptScript.h"

namespace {

// A box whose key handler fails as a writer of the program fails.
class FailingBox : public QWidget {
public:
    std::function<void()> fail;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        ++keys;
        fail();
    }
};

const QString kTitle = QStringLiteral("操作提示");

}  // namespace

TEST(Application, AnErrorEscapingAKeyOrATimerIsToldAndTheNextEventIsServed)
{
    const QString file = QStringLiteral("/data/Sample/river.sam");
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString text;
    };
    const Case cases[] = {
        {"read-only", [&] { throw DbError(dbeCannotOpen, "attempt to write a readonly database").In(file); },
         "数据文件无法写入（文件是只读的，或所在的位置不能写入），操作没有完成：\n" + QDir::toNativeSeparators(file)},
        {"gone", [&] { throw DbError(dbeFileNotFound).In(file); },
         "数据文件不存在（已被删除或移走），操作没有完成：\n" + QDir::toNativeSeparators(file)},
        {"no database", [&] { throw DbError(dbeUnrecognizedFormat).In(file); },
         "数据文件已损坏或不是本软件的数据文件，无法读取，操作没有完成：\n" + QDir::toNativeSeparators(file)},
        {"locked", [&] { throw DbError(3260, "locked").In(file); },
         "数据文件被其他程序占用，无法写入，操作没有完成：\n" + QDir::toNativeSeparators(file)},
        {"other engine failure", [&] { throw DbError(dbeEngine, "disk I/O error").In(file); },
         "数据文件无法读写，操作没有完成：\n" + QDir::toNativeSeparators(file) + "\n（disk I/O error）"},
        {"database error without a file", [] { throw DbError(dbeNoCurrentRecord); },
         "数据文件操作失败，操作没有完成：\nNo current record."},
        {"value error", [] { throw VbError(6); }, "程序运行出错，操作没有完成：\nOverflow"},
    };
    int hooked = 0;
    VyrApplication::SetEscapedErrorHook([&] { ++hooked; });
    FailingBox box;
    box.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int escaped = VyrApplication::EscapedErrors();
        box.fail = c.fail;
        PromptScript s;
        s.ExpectMsgBox(c.text, kTitle, vbOKOnly | vbExclamation, vbOK);
        QTest::keyClick(&box, Qt::Key_Return);
        s.Verify();
        EXPECT_EQ(VyrApplication::EscapedErrors(), escaped + 1);
    }
    EXPECT_EQ(hooked, int(std::size(cases)));
    EXPECT_EQ(box.keys, int(std::size(cases)));

    // A timer's handler, in the event loop itself: told, and the loop goes on.
    PromptScript s;
    s.ExpectMsgBox("数据文件不存在（已被删除或移走），操作没有完成：\n" + QDir::toNativeSeparators(file), kTitle,
                   vbOKOnly | vbExclamation, vbOK);
    bool after = false;
    QTimer::singleShot(0, [&] { throw DbError(dbeFileNotFound).In(file); });
    QTimer::singleShot(20, [&] { after = true; });
    QTRY_VERIFY_WITH_TIMEOUT(after, 2000);
    s.Verify();
    VyrApplication::SetEscapedErrorHook({});
}

TEST(Application, DatabaseErrorsNameTheirFile)
{
    // A file that is no database fails at its open, with its name.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.sam"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    try {
        Database::Open(path);
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number, dbeUnrecognizedFormat);
        EXPECT_EQ(e.File, path);
    }
    try {
        Database::Open(dir.filePath(QStringLiteral("none.sam")));
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.File, dir.filePath(QStringLiteral("none.sam")));
    }
}
