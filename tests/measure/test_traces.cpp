// Signal traces: the files in pic, their MonitorData rows, reloading, the
// naming that keeps sample files apart, and the signal chart.
#include "MeasureFixture.h"
#include "measure/Traces.h"
#include "platform/Canvas.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "support/PromptScript.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace {

class Traces : public MeasureTest {
protected:
    // A skipped test returns before touching folder. Every other test gets its own fresh copy of
    // the template as the current sample file, so MonitorData rows from other tests are not seen.
    void SetUp() override
    {
        MeasureTest::SetUp();
        if (IsSkipped())
            return;
        vm.SampleFilePath = NewSampleFile(folder->File(QStringLiteral("Sample/未命名文件.sam")));
    }
    // A fresh sample file from the template.
    QString NewSampleFile(const QString& path)
    {
        // Creates the subfolder if needed, then removes any older file at the path, since
        // QFile::copy does not overwrite. The copy takes the template's permissions, so owner read
        // and write are set explicitly.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(folder->File(QStringLiteral("SourceDataBase/VyrM426.mdb")), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // Builds a triangular peak, height - 7*|i - peakAt|, floored at 0. For example, with 40
    // points, peakAt 20 and height 300, point 0 is 160, point 20 is 300 and point 39 is 167.
    static void MakeTrace(int ch, int points, int peakAt, int height)
    {
        vm.TracePoints = points;
        for (int i = 0; i < points; ++i)
            vm.Trace[ch][i] = std::max(0, height - 7 * std::abs(i - peakAt));
    }
    // Mirrors one MonitorData row; in these tests id holds the number of points saved for the
    // trace.
    struct Row { int samType, samId, id, repeat, channel; QString path; };
    static QVector<Row> Rows(const QString& file)
    {
        QVector<Row> out;
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("MonitorData"));
        while (!rs->EOF_()) {
            out << Row{rs->Fields("SamType").Int(), rs->Fields("SamID").Int(), rs->Fields("ID").Lng(),
                       rs->Fields("Repeat").Int(), rs->Fields("Channel").Int(),
                       rs->Fields("filePath").TextOrEmpty()};
            rs->MoveNext();
        }
        rs->Close();
        db->Close();
        return out;
    }
    // Inserts a row with ID 0 directly, bypassing SaveMonitorData, so tests can store arbitrary
    // file paths and row orders.
    static void AddRow(const QString& file, int samType, int samId, int repeat, int channel,
                       const QString& path)
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("MonitorData"));
        rs->AddNew();
        rs->SetField("SamType", samType);
        rs->SetField("SamID", samId);
        rs->SetField("ID", 0);
        rs->SetField("Repeat", repeat);
        rs->SetField("Channel", channel);
        rs->SetField("filePath", path);
        rs->Update();
        rs->Close();
        db->Close();
    }
    QStringList PicFiles() const
    {
        return QDir(folder->File(QStringLiteral("pic"))).entryList(QDir::Files, QDir::Name);
    }
    // Gives an empty array when the file cannot be opened, so a missing file compares as empty.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(TraceNames, BaseNameOfTheSampleFile)
{
    const QString today = ShortDate(QDate::currentDate());
    struct Case { const char* path; QString base; };
    for (const Case& c : {Case{"C:\\Vyr\\Sample\\未命名文件.sam", QStringLiteral("未命名文件")},
                          Case{"/home/lab/Sample/铅 2026.sam", QStringLiteral("铅 2026")},
                          Case{"/home/lab/a.b.sam", QStringLiteral("a.b")},
                          Case{"/home/lab.d/noext", today}, Case{"noext", today},
                          Case{"", today}})
        EXPECT_EQ(GetFileBaseName(QString::fromUtf8(c.path)), c.base) << c.path;
}

TEST_F(Traces, FileNameFollowsKindRowRepeatChannel)
{
    // Trace file names are pic/test, then the sample file's base name, then
    // kind-row-repeat-channel.txt.
    EXPECT_EQ(SignalTraceFileName(0, 5, 2, 1),
              AppPath() + QStringLiteral("/pic/test未命名文件0-5-2-1.txt"));
}

TEST_F(Traces, SavingTwiceKeepsOneRowAndOneFile)
{
    PromptScript script;   // no message expected
    MakeTrace(1, 40, 20, 300);
    // The argument order is kind, row, channel, repeat, which is why the file to expect is
    // SignalTraceFileName(0, 5, 2, 1).
    SaveMonitorData(0, 5, 1, 2);
    const QString file = SignalTraceFileName(0, 5, 2, 1);
    ASSERT_TRUE(QFile::exists(file));

    // One CRLF line per point: kind, row, point number, repeat, channel, value.
    const QList<QByteArray> lines = Read(file).split('\n');
    // There are 40 CRLF-terminated lines, and splitting on '\n' leaves a 41st empty piece.
    ASSERT_EQ(lines.size(), 41);
    EXPECT_EQ(lines[0], QByteArray("0,5,1,2,1,160\r"));
    EXPECT_EQ(lines[20], QByteArray("0,5,21,2,1,300\r"));
    EXPECT_EQ(lines[39], QByteArray("0,5,40,2,1,167\r"));
    EXPECT_TRUE(lines[40].isEmpty());

    // Saving the same key again overwrites both the file and the row: still one row, ID now 30,
    // and a file of 30 lines.
    MakeTrace(1, 30, 10, 500);
    SaveMonitorData(0, 5, 1, 2);
    const auto rows = Rows(vm.SampleFilePath);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].samType, 0);
    EXPECT_EQ(rows[0].samId, 5);
    EXPECT_EQ(rows[0].id, 30);
    EXPECT_EQ(rows[0].repeat, 2);
    EXPECT_EQ(rows[0].channel, 1);
    EXPECT_EQ(rows[0].path, file);
    EXPECT_EQ(PicFiles(), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(Read(file).count('\n'), 30);

    // Another key adds a row.
    SaveMonitorData(1, 5, 1, 2);
    EXPECT_EQ(Rows(vm.SampleFilePath).size(), 2);
}

TEST_F(Traces, ReloadGivesTheSamePointsAndPeak)
{
    MakeTrace(0, 120, 60, 2000);
    // The single spike above the peak of 2000 should become PeakHeight, the highest point of the
    // reloaded trace.
    vm.Trace[0][60] = 2345;
    SaveMonitorData(1, 3, 0, 1);
    std::vector<int32_t> saved(vm.Trace[0], vm.Trace[0] + 120);

    // The trace is overwritten with something small first, so matching values afterwards can only
    // come from the reload.
    MakeTrace(0, 7, 3, 1);
    vm.PeakHeight[0] = 0;
    LoadMonitorData(1, 3, 0, 1);
    EXPECT_EQ(vm.TracePoints, 120);
    EXPECT_EQ(std::vector<int32_t>(vm.Trace[0], vm.Trace[0] + 120), saved);
    EXPECT_EQ(vm.PeakHeight[0], 2345.0f);

    // No row, or a row whose file is gone: nothing changes.
    vm.TracePoints = 9;
    LoadMonitorData(1, 4, 0, 1);
    EXPECT_EQ(vm.TracePoints, 9);
    // The file for SaveMonitorData(1, 3, 0, 1) is named with repeat 1 and channel 0, given the
    // argument order noted above.
    QFile::remove(SignalTraceFileName(1, 3, 1, 0));
    LoadMonitorData(1, 3, 0, 1);
    EXPECT_EQ(vm.TracePoints, 9);
}

TEST_F(Traces, EmptyTraceWritesEmptyFileAndRow)
{
    vm.TracePoints = 0;
    SaveMonitorData(0, 1, 0, 1);
    const QString file = SignalTraceFileName(0, 1, 1, 0);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(QFileInfo(file).size(), 0);
    const auto rows = Rows(vm.SampleFilePath);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, 0);
}

// Rows are matched on kind, row, repeat and channel, so the channel-1 row is passed over. The
// first match, file a (11, 13, 12), is loaded and gives peak 13; file b is never read.
TEST_F(Traces, FirstMatchingRowIsUsed)
{
    const QString a = folder->File(QStringLiteral("pic/a.txt"));
    const QString b = folder->File(QStringLiteral("pic/b.txt"));
    WriteTextLines(a, {"0,2,1,1,0,11", "0,2,2,1,0,13", "0,2,3,1,0,12"});
    WriteTextLines(b, {"0,2,1,1,0,99"});
    AddRow(vm.SampleFilePath, 0, 2, 1, 1, QString());   // other channel
    AddRow(vm.SampleFilePath, 0, 2, 1, 0, a);
    AddRow(vm.SampleFilePath, 0, 2, 1, 0, b);
    LoadMonitorData(0, 2, 0, 1);
    EXPECT_EQ(vm.TracePoints, 3);
    EXPECT_EQ(vm.Trace[0][1], 13);
    EXPECT_EQ(vm.PeakHeight[0], 13.0f);

    // Saving edits that first row; the others stay as they were.
    MakeTrace(0, 10, 5, 100);
    // The save updates that first matching row in place (ID 10, a new path), while the row naming
    // b keeps ID 0.
    SaveMonitorData(0, 2, 0, 1);
    const auto rows = Rows(vm.SampleFilePath);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].id, 10);
    EXPECT_NE(rows[1].path, a);
    EXPECT_EQ(rows[2].path, b);
    EXPECT_EQ(rows[2].id, 0);
}

TEST_F(Traces, ReadingStopsAtABadChannelAndRoundsValues)
{
    const QString f = folder->File(QStringLiteral("pic/odd.txt"));
    // Values are rounded half to even (2.5 gives 2, 3.5 gives 4), and " 7abc" yields its leading
    // 7. The line with channel 7 stops the reading after 3 points and the message says so. The
    // 1000 left at index 3 must not leak into the peak.
    WriteTextLines(f, {"1,1,1,1,1,2.5", "1,1,2,1,1,3.5", "1,1,3,1,1, 7abc", "1,1,4,1,7,50", "1,1,5,1,1,90"});
    AddRow(vm.SampleFilePath, 1, 1, 1, 1, f);
    vm.TracePoints = 77;
    vm.PeakHeight[1] = 5;
    vm.Trace[1][3] = 1000;
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("信号曲线文件无法完整读取，只显示其前3点：") + QDir::toNativeSeparators(f),
                        QStringLiteral("提示"), vbExclamation, vbOK);
    LoadMonitorData(1, 1, 1, 1);
    script.Verify();
    // Halves to the even number; the leading number of a field.
    EXPECT_EQ(vm.Trace[1][0], 2);
    EXPECT_EQ(vm.Trace[1][1], 4);
    EXPECT_EQ(vm.Trace[1][2], 7);
    // Channel 7 ends the reading: the trace is the points before it, never
    // those followed by the points of the trace shown before.
    EXPECT_EQ(vm.TracePoints, 3);
    EXPECT_EQ(vm.PeakHeight[1], 7.0f);
}

// Only the file-name part of a stored path is used, looked up in the program's own pic folder. The
// first three cases therefore all find the brought file, with peak 40. secret.txt is not in pic,
// and ".." or an empty name is no file, so those cases load nothing and leave PeakHeight at -1 and
// TracePoints at 77.
TEST_F(Traces, TraceFilesAreReadFromThePicFolderOnlyByTheirNames)
{
    // A trace file outside the program folder, and one in pic.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("secret.txt"));
    WriteTextLines(outside, {"0,1,1,1,0,999", "0,1,2,1,0,998", "0,1,3,1,0,997"});
    const QString brought = folder->File(QStringLiteral("pic/test河水0-2-1-0.txt"));
    WriteTextLines(brought, {"0,2,1,1,0,10", "0,2,2,1,0,40", "0,2,3,1,0,20"});

    struct Case { const char* what; QString stored; float peak; };
    const Case cases[] = {
        {"written on another computer", QStringLiteral("C:\\Vyr\\pic\\test河水0-2-1-0.txt"), 40.0f},
        {"another program folder", QStringLiteral("/opt/vyr/pic/test河水0-2-1-0.txt"), 40.0f},
        {"the program's own", brought, 40.0f},
        {"a file outside pic", outside, -1.0f},
        {"a folder up", QStringLiteral("/opt/vyr/pic/.."), -1.0f},
        {"a folder", QStringLiteral("C:\\Vyr\\pic\\"), -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample file per case leaves exactly one MonitorData row, so the case's row is
        // the one matched.
        vm.SampleFilePath = NewSampleFile(folder->File(QStringLiteral("Sample/河水.sam")));
        AddRow(vm.SampleFilePath, 0, 2, 1, 0, c.stored);
        vm.PeakHeight[0] = -1;
        vm.TracePoints = 77;
        PromptScript script;   // no message: a file not found changes nothing
        LoadMonitorData(0, 2, 0, 1);
        script.Verify();
        EXPECT_EQ(vm.PeakHeight[0], c.peak);
        EXPECT_EQ(vm.TracePoints, c.peak < 0 ? 77 : 3);
    }
}

// The size check comes before parsing. The resized file is mostly zero bytes behind one real line,
// yet it is refused with a message and TracePoints and PeakHeight stay unchanged.
TEST_F(Traces, AFileLargerThanATraceCanBeIsNotRead)
{
    const QString big = folder->File(QStringLiteral("pic/big.txt"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray line("0,1,1,1,0,5\r\n");
        // Longer than 50001 points of the longest lines a trace has.
        ASSERT_TRUE(file.resize(qint64(50001) * 64 + 1));
        file.seek(0);
        file.write(line);
    }
    AddRow(vm.SampleFilePath, 0, 1, 1, 0, big);
    vm.TracePoints = 77;
    vm.PeakHeight[0] = 5;
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("信号曲线文件过大，不是本软件的信号曲线，不能读取：") + QDir::toNativeSeparators(big),
                        QStringLiteral("提示"), vbExclamation, vbOK);
    LoadMonitorData(0, 1, 0, 1);
    script.Verify();
    EXPECT_EQ(vm.TracePoints, 77);
    EXPECT_EQ(vm.PeakHeight[0], 5.0f);

    // The longest trace the program writes is read.
    vm.TracePoints = 50001;
    for (int i = 0; i < 50001; ++i) vm.Trace[3][i] = -2147483647 + i;
    SaveMonitorData(1, -32768, 3, -32768);
    vm.TracePoints = 0;
    LoadMonitorData(1, -32768, 3, -32768);
    EXPECT_EQ(vm.TracePoints, 50001);
}

// Two sample files share the base name 未命名文件 in different folders. The second file's trace name
// starts the same way but is a different file, so neither overwrites the other. Resaving the first
// reuses its own path, leaving two files in pic.
TEST_F(Traces, SampleFilesOfTheSameNameKeepTheirOwnTraces)
{
    const QString first = vm.SampleFilePath;
    const QString second =
        NewSampleFile(folder->File(QStringLiteral("Sample/other/未命名文件.sam")));
    MakeTrace(0, 20, 10, 111);
    SaveMonitorData(0, 4, 0, 1);
    const QString firstFile = Rows(first)[0].path;

    vm.SampleFilePath = second;
    MakeTrace(0, 20, 10, 222);
    SaveMonitorData(0, 4, 0, 1);
    const QString secondFile = Rows(second)[0].path;
    EXPECT_NE(secondFile, firstFile);
    EXPECT_TRUE(QFileInfo(secondFile).fileName().startsWith(QStringLiteral("test未命名文件0-4-1-0")));

    // Each file reloads its own trace; saving again rewrites only its own.
    vm.SampleFilePath = first;
    MakeTrace(0, 20, 10, 333);
    SaveMonitorData(0, 4, 0, 1);
    EXPECT_EQ(Rows(first)[0].path, firstFile);
    EXPECT_EQ(PicFiles().size(), 2);
    vm.SampleFilePath = second;
    LoadMonitorData(0, 4, 0, 1);
    EXPECT_EQ(vm.PeakHeight[0], 222.0f);
    vm.SampleFilePath = first;
    LoadMonitorData(0, 4, 0, 1);
    EXPECT_EQ(vm.PeakHeight[0], 333.0f);
}

// The copied sample file carries the row naming the untitled file's trace. The new untitled
// session's save must use a different file, because the copy still reloads 400 while untitled
// gives 900. Saving in the copy then names files after the copy.
TEST_F(Traces, SavedCopyOfUntitledKeepsItsTracesInTheNextSession)
{
    const QString untitled = vm.SampleFilePath;
    MakeTrace(1, 20, 10, 400);
    SaveMonitorData(0, 1, 1, 1);
    // The untitled file is saved under a name ...
    const QString copy = folder->File(QStringLiteral("Sample/铅样品.sam"));
    ASSERT_TRUE(QFile::copy(untitled, copy));
    // ... and the next session starts a new untitled file from the template.
    NewSampleFile(untitled);
    MakeTrace(1, 20, 10, 900);
    SaveMonitorData(0, 1, 1, 1);

    vm.SampleFilePath = copy;
    LoadMonitorData(0, 1, 1, 1);
    EXPECT_EQ(vm.PeakHeight[1], 400.0f);
    vm.SampleFilePath = untitled;
    LoadMonitorData(0, 1, 1, 1);
    EXPECT_EQ(vm.PeakHeight[1], 900.0f);

    // Measuring on in the copy writes files named after the copy.
    vm.SampleFilePath = copy;
    MakeTrace(1, 20, 10, 500);
    SaveMonitorData(0, 1, 1, 1);
    EXPECT_TRUE(QFileInfo(Rows(copy)[0].path).fileName().startsWith(QStringLiteral("test铅样品")));
    vm.SampleFilePath = untitled;
    LoadMonitorData(0, 1, 1, 1);
    EXPECT_EQ(vm.PeakHeight[1], 900.0f);
}

TEST_F(Traces, MissingPicFolderIsCreatedUnwritableOneReported)
{
    // A missing pic folder is created by the save, with no message.
    QDir(folder->File(QStringLiteral("pic"))).removeRecursively();
    MakeTrace(0, 10, 5, 50);
    {
        PromptScript script;
        SaveMonitorData(0, 1, 0, 1);
    }
    EXPECT_TRUE(QFile::exists(SignalTraceFileName(0, 1, 1, 0)));
    EXPECT_EQ(Rows(vm.SampleFilePath).size(), 1);

    // A file in the way of the folder: the trace cannot be kept; say so.
    QDir(folder->File(QStringLiteral("pic"))).removeRecursively();
    QFile blocker(folder->File(QStringLiteral("pic")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("信号曲线文件无法保存：") +
                                QDir::toNativeSeparators(SignalTraceFileName(0, 2, 1, 0)),
                            QStringLiteral("提示"), vbExclamation, vbOK);
        SaveMonitorData(0, 2, 0, 1);
    }
    EXPECT_EQ(Rows(vm.SampleFilePath).size(), 1);
}

// No trace goes to pic for a sample file that is not there (nor for one the
// program may not write): no row could name it.
TEST_F(Traces, AMissingSampleFileGetsNoTraceFile)
{
    // The sample file does not exist, so no row could record a trace; no trace file is written
    // either.
    vm.SampleFilePath = folder->File(QStringLiteral("Sample/missing.sam"));
    MakeTrace(0, 10, 5, 50);
    PromptScript script;
    SaveMonitorData(0, 1, 0, 1);
    EXPECT_FALSE(QFile::exists(SignalTraceFileName(0, 1, 1, 0)));
}

// ------------------------------------------------------------ the chart

class SignalChart : public Traces {
protected:
    PictureBox* Box() const { return form->Picture2[0]; }
    // Picks the line segments drawn in one channel's colour, so each channel's segments can be
    // checked separately.
    QVector<CanvasOp> Lines(int32_t color) const
    {
        QVector<CanvasOp> out;
        for (const CanvasOp& op : Box()->Ops())
            if (op.kind == CanvasOp::Line && op.color == color)
                out << op;
        return out;
    }
    // Instrument 0, a distinct colour per channel so Lines can separate them, and zeroed peaks so
    // each test alone sets the scale.
    void SetUp() override
    {
        Traces::SetUp();
        if (IsSkipped())
            return;
        vm.InstrID = 0;
        vm.ChannelColor[0] = RGB(128, 0, 0);
        vm.ChannelColor[1] = RGB(0, 0, 128);
        vm.ChannelColor[2] = RGB(0, 128, 0);
        vm.ChannelColor[3] = RGB(128, 0, 128);
        for (float& h : vm.PeakHeight)
            h = 0;
    }
};

TEST_F(SignalChart, ScaleIsAtLeast1500)
{
    vm.TracePoints = 100;
    vm.PeakHeight[0] = 800;
    vm.PeakHeight[1] = 1200;
    vm.PeakHeight[2] = 9000;   // channel not in use
    DrawSignalTraces();
    EXPECT_EQ(form->Label25[0]->text(), QStringLiteral("1500"));
    EXPECT_EQ(Box()->ScaleHeight(), 1500);
    EXPECT_EQ(Box()->ScaleWidth(), 98);

    vm.PeakHeight[1] = 2345.6f;
    DrawSignalTraces();
    EXPECT_EQ(form->Label25[0]->text(), QStringLiteral("2346"));
    EXPECT_EQ(Box()->ScaleHeight(), 2346);
    vm.PeakHeight[1] = 2346.5f;   // halves to even
    DrawSignalTraces();
    EXPECT_EQ(form->Label25[0]->text(), QStringLiteral("2346"));
}

// For 50 points, 48 segments run from x = k to k + 1 with y = 1500 - value. Inside, the value is
// an 11-point mean rounded with nearbyint. Where k is 5 or below, or at least tp - 7, the raw
// point is used instead.
TEST_F(SignalChart, SmoothedLinesOfChannelsAB)
{
    const int tp = 50;
    MakeTrace(0, tp, 25, 700);
    for (int i = 0; i < tp; ++i)
        vm.Trace[1][i] = (i % 2) * 100;   // zig-zag, smoothed away
    DrawSignalTraces();
    const QVector<CanvasOp> a = Lines(vm.ChannelColor[0]);
    const QVector<CanvasOp> b = Lines(vm.ChannelColor[1]);
    ASSERT_EQ(a.size(), tp - 2);
    ASSERT_EQ(b.size(), tp - 2);
    const double S = 1500;
    auto avg = [](int s, int i) {
        double sum = 0;
        for (int j = i - 5; j <= i + 5; ++j)
            sum += vm.Trace[s][j];
        return std::nearbyint(sum / 11);
    };
    for (int k = 0; k < tp - 2; ++k) {
        EXPECT_EQ(a[k].x1, k);
        EXPECT_EQ(a[k].x2, k + 1);
        // The six points at each end are the trace itself.
        const bool end = k <= 5 || k >= tp - 2 - 5;
        const double expect = end ? vm.Trace[0][k] : avg(0, k);
        EXPECT_EQ(a[k].y1, S - expect) << k;
    }
    // Smoothed zig-zag stays near 50 in the middle.
    EXPECT_NEAR(S - b[20].y1, 50, 5);
    // y grows downwards in the box: the peak is near the top edge.
    EXPECT_LT(a[25].dy1, a[0].dy1);
}

TEST_F(SignalChart, LimitsOfTheChart)
{
    // Traces of 2, 6 and 6403 points draw nothing at all.
    for (int tp : {2, 6, 6403}) {
        MakeTrace(0, tp, 1, 10);
        DrawSignalTraces();
        EXPECT_TRUE(Box()->Ops().isEmpty()) << tp;
    }
    // The four-byte models draw the points as they are, from 3 points on.
    vm.InstrID = 17;
    ASSERT_TRUE(InGroup(17, itgFourByteFrame));
    // Points 0 and 1 are 593 and 600, so the first segment's y values are 1500 - 593 and 1500 -
    // 600.
    MakeTrace(0, 4, 1, 600);
    DrawSignalTraces();
    const QVector<CanvasOp> a = Lines(vm.ChannelColor[0]);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].y1, 1500 - vm.Trace[0][0]);
    EXPECT_EQ(a[0].y2, 1500 - 600);
    EXPECT_EQ(Lines(vm.ChannelColor[1]).size(), 2);
}

TEST_F(SignalChart, PairSelectorDrawsCOverAAndDOverB)
{
    vm.InstrID = 3;
    ASSERT_TRUE(InGroup(3, itgPairSelect));
    vm.ChannelCount = 4;
    // -1 is the VB true value; all four channels are switched on.
    for (int ch = 0; ch < 4; ++ch)
        vm.ChannelOn[ch] = -1;
    MakeTrace(0, 30, 15, 900);
    MakeTrace(1, 30, 10, 400);
    DrawSignalTraces();
    const QVector<CanvasOp> a = Lines(vm.ChannelColor[0]), c = Lines(vm.ChannelColor[2]);
    const QVector<CanvasOp> b = Lines(vm.ChannelColor[1]), d = Lines(vm.ChannelColor[3]);
    ASSERT_EQ(c.size(), a.size());
    ASSERT_EQ(d.size(), b.size());
    for (int k = 0; k < a.size(); ++k) {
        EXPECT_EQ(c[k].y1, a[k].y1);
        EXPECT_EQ(d[k].y2, b[k].y2);
    }
    // C is drawn after A at every step.
    const auto& ops = Box()->Ops();
    EXPECT_EQ(ops[0].color, vm.ChannelColor[0]);
    EXPECT_EQ(ops[2].color, vm.ChannelColor[2]);
}

} // namespace
