#include "platform/SingleInstance.h"

#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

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
