// A program killed in the middle of a series of writes leaves a sample file
// that opens, with every completed write in it.
#include "StorageFixture.h"
#include "storage/SampleTables.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Child: writes sample rows one after another and reports each completed
// write on the pipe; never returns.
[[noreturn]] void WriteSeries(const QString& file, int out)
{
    for (int i = 0; i < kMaxSamples; ++i) {
        vm.SampleID[i] = QStringLiteral("row'%1").arg(i);
        vm.SamplePo[i] = int16_t(i);
        vm.SampleIF[0][i] = 1000.0f + i;
        try {
            SaveSamplePara(file, int16_t(i));
            SaveSamplesMeasure(file, int16_t(i));
        } catch (...) {
            _exit(3);
        }
        const int32_t done = i;
        if (write(out, &done, sizeof done) != sizeof done) _exit(4);
    }
    _exit(0);
}

}  // namespace

TEST_F(StorageTest, KilledWriterLeavesAFileThatOpensWithEveryCompletedWrite)
{
    for (int stopAfter : {1, 7, 25}) {
        const QString f = folder->File(QStringLiteral("Sample/killed%1.sam").arg(stopAfter));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), f));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteSeries(f, fds[1]);
        }
        close(fds[1]);
        int completed = 0;
        int32_t last = -1;
        while (completed < stopAfter && read(fds[0], &last, sizeof last) == sizeof last) ++completed;
        kill(pid, SIGKILL);   // most likely in the middle of the next write
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_EQ(completed, stopAfter) << "the child stopped early, status " << status;

        std::vector<Row> para, meas;
        ASSERT_NO_THROW(para = Rows("SamplePara", f)) << stopAfter;
        ASSERT_NO_THROW(meas = Rows("SamplesMeasure", f));
        ASSERT_GE(int(para.size()), completed);
        ASSERT_GE(int(meas.size()), completed);
        for (int i = 0; i < completed; ++i) {
            EXPECT_EQ(para[i]["ID"].toInt(), i + 1);
            EXPECT_EQ(para[i]["SampleID"].toString(), QStringLiteral("row'%1").arg(i));
            EXPECT_EQ(para[i]["SamplePo"].toInt(), i);
            EXPECT_EQ(meas[i]["aIF"].toFloat(), 1000.0f + i);
        }
        // The file takes further writes.
        vm.SampleID[0] = QStringLiteral("after");
        EXPECT_NO_THROW(SaveSamplePara(f, 0));
        EXPECT_EQ(Rows("SamplePara", f)[0]["SampleID"].toString(), "after");
    }
}
