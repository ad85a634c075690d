#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int RunProbe(const QString& name) {
    QProcess p;
    p.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {name});
    if (!p.waitForFinished(20000)) return -1;
    return p.exitCode();
}
}  // namespace

TEST(SingleInstance, SecondRunningCopyIsRefusedUntilTheFirstLetsGo) {
    const QString name = QStringLiteral("Vyrwork原子荧光-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    EXPECT_EQ(RunProbe(name), 0) << "nobody holds the name yet";
    ASSERT_TRUE(AcquireSingleInstance(name));
    EXPECT_TRUE(AcquireSingleInstance(name)) << "the holder asking again is no second copy";
    EXPECT_EQ(RunProbe(name), 3) << "a second running copy must be refused";
    ReleaseSingleInstance();
    EXPECT_EQ(RunProbe(name), 0) << "after the first copy ends, a new one may start";
}

TEST(SingleInstance, DifferentProgramsDoNotBlockEachOther) {
    const QString a = QStringLiteral("Vyrwork-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString b = QStringLiteral("Kestrin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(AcquireSingleInstance(a));
    EXPECT_EQ(RunProbe(b), 0);
    ReleaseSingleInstance();
}

namespace {
// Another account, as far as this process can play one: as root the copies
// run under "nobody" in a shared folder with the sticky bit, so that a file
// one leaves behind cannot be removed by the other; without root rights the
// folder is made read-only after the first copy, with the same effect.
class OtherAccount {
public:
    OtherAccount()
    {
        dir_.setAutoRemove(true);
        ::chmod(QFile::encodeName(dir_.path()).constData(), 01777);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("TMPDIR"), dir_.path());
        env_.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    ~OtherAccount() { ::chmod(QFile::encodeName(dir_.path()).constData(), 0700); }
    bool Root() const { return ::geteuid() == 0; }
    QProcessEnvironment Env(bool asOther) const
    {
        QProcessEnvironment e = env_;
        if (asOther && Root()) e.insert(QStringLiteral("VYR_PROBE_UID"), QStringLiteral("65534"));
        return e;
    }
    // Whatever this account is, it may no longer remove files of the folder.
    void Seal() const
    {
        if (!Root()) ::chmod(QFile::encodeName(dir_.path()).constData(), 0555);
    }
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
};

int RunProbeIn(const QProcessEnvironment& env, const QString& name)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {name});
    if (!p.waitForFinished(20000)) return -1;
    return p.exitCode();
}
}  // namespace

// A copy that holds the name, under one account; the next copy starts under
// the other and must start exactly when the holder is gone, however it went.
TEST(SingleInstance, OnlyALiveHolderBlocksEvenWhenItsLockFileCannotBeRemoved) {
    struct Case { const char* what; bool holderKilled; int expected; };
    const Case cases[] = {
        {"a copy that was killed leaves its lock behind: no block", true, 0},
        {"a copy still running under another account: refused", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OtherAccount account;
        const QString name = QStringLiteral("Vyrwork原子荧光-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QProcess holder;
        holder.setProcessEnvironment(account.Env(false));
        holder.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {name, QStringLiteral("60000")});
        ASSERT_TRUE(holder.waitForReadyRead(20000));
        ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
        if (c.holderKilled) {
            ::kill(pid_t(holder.processId()), SIGKILL);   // ends without a word, as a crash would
            ASSERT_TRUE(holder.waitForFinished(20000));
        }
        EXPECT_FALSE(account.Files().isEmpty()) << "the holder's lock file stays in the folder";
        account.Seal();
        EXPECT_EQ(RunProbeIn(account.Env(true), name), c.expected);
        if (!c.holderKilled) {
            holder.kill();
            holder.waitForFinished(20000);
            EXPECT_EQ(RunProbeIn(account.Env(true), name), 0) << "once the holder is gone the start is free";
        }
    }
}
