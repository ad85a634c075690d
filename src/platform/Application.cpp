/*
 * Catches every exception that escapes an event handler in notify(), counts it, runs the one
 * registered hook and then shows the operator a message box, after which the event is reported as
 * handled. DescribeFailure chooses the text by checking whether the failure is a DbError, whether
 * it names a file, and which error number it carries.
 */
#include "platform/Application.h"

#include "platform/Database.h"
#include "platform/Prompt.h"

#include <QDir>

namespace {
// The hook is a function-local static, so it is built on first use whatever order the other
// statics are initialised in.
std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}
int g_escaped = 0;

void Escaped(const std::exception* e)
{
    ++g_escaped;
    // The hook runs before the message box, so it acts while the box is still waiting on the
    // operator.
    if (Hook()) Hook()();
    if (e) ReportFailure(*e);
    else MsgBox(QStringLiteral("程序运行出错，操作没有完成。"), vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}
}  // namespace

VyrApplication::VyrApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VyrApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Escaped(&e);
    } catch (...) {
        Escaped(nullptr);
    }
    return true;   // the event counts as handled: it is not delivered again
}

void VyrApplication::SetEscapedErrorHook(std::function<void()> hook) { Hook() = std::move(hook); }
int VyrApplication::EscapedErrors() { return g_escaped; }

QString DescribeFailure(const std::exception& e)
{
    // Only a DbError carries a file and a number; any other failure is shown with its own what()
    // text.
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db) return QStringLiteral("程序运行出错，操作没有完成：\n") + QString::fromUtf8(e.what());
    if (db->File.isEmpty()) return QStringLiteral("数据文件操作失败，操作没有完成：\n") + QString::fromUtf8(e.what());
    const QString file = QDir::toNativeSeparators(db->File);
    switch (db->Number) {
    case dbeFileNotFound:
        return QStringLiteral("数据文件不存在（已被删除或移走），操作没有完成：\n") + file;
    case dbeCannotOpen:
        return QStringLiteral("数据文件无法写入（文件是只读的，或所在的位置不能写入），操作没有完成：\n") + file;
    case 3260:
        return QStringLiteral("数据文件被其他程序占用，无法写入，操作没有完成：\n") + file;
    case dbeUnrecognizedFormat:
        return QStringLiteral("数据文件已损坏或不是本软件的数据文件，无法读取，操作没有完成：\n") + file;
    default:
        return QStringLiteral("数据文件无法读写，操作没有完成：\n") + file + QStringLiteral("\n（") +
               QString::fromUtf8(e.what()) + QStringLiteral("）");
    }
}

void ReportFailure(const std::exception& e)
{
    MsgBox(DescribeFailure(e), vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}
