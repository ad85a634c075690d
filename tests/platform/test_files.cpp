/*
 * Tests the file and folder helpers against a temporary folder. The cases cover reading text lines
 * from CRLF or LF files, with or without a BOM, in UTF-8 or GB18030, and writing them back as
 * UTF-8 with CRLF. They also cover existence checks, copy-over, deletion, folder creation, setting
 * the program folder, and detecting read-only files. WriteBytes and ReadBytes use QFile directly,
 * so the expected bytes do not pass through the helpers under test. The ProgramFolder fixture is
 * checked to point the program folder at a fresh writable copy and to restore the old path
 * afterwards.
 */
#include "platform/Files.h"
#include "support/ProgramFolder.h"
#include "support/ReadOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // An ASSERT inside a void helper returns only from the helper. The calling test goes on after
    // recording the failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class FilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString P(const QString& name) const { return dir.path() + u'/' + name; }
};

TEST_F(FilesTest, ReadsLinesWithCrLfOrLfAndWithoutAddingAnEmptyLastLine) {
    // A trailing line break adds no empty last line, but an empty line between two lines is kept.
    // An empty file gives an empty list, not a missing value. A UTF-8 BOM is dropped from the
    // first line.
    struct Case { QByteArray bytes; QStringList lines; } cases[] = {
        {"1\r\n2\r\n", {"1", "2"}},
        {"1\n2", {"1", "2"}},
        {"COM1\r\n\r\n3\r\n", {"COM1", "", "3"}},
        {"", {}},
        {"\xEF\xBB\xBF" "a\r\n", {"a"}},
    };
    for (const Case& c : cases) {
        // Opening for WriteOnly truncates, so each case starts from only its own bytes.
        WriteBytes(P("t.txt"), c.bytes);
        const auto lines = ReadTextLines(P("t.txt"));
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.lines) << c.bytes.toStdString();
    }
    // A missing file gives no value at all, which keeps it apart from an empty file.
    EXPECT_FALSE(ReadTextLines(P("missing.txt")).has_value());
}

TEST_F(FilesTest, ReadsChineseTextInUtf8OrGb18030) {
    const QString text = QStringLiteral("原子荧光 汞");
    WriteBytes(P("u.txt"), text.toUtf8() + "\r\n");
    QStringEncoder gb("GB18030");
    // The same text written as GB18030 bytes must read back as the same string as its UTF-8 form.
    WriteBytes(P("g.txt"), QByteArray(gb.encode(text)) + "\r\n");
    EXPECT_EQ(ReadTextLines(P("u.txt")).value(), QStringList{text});
    EXPECT_EQ(ReadTextLines(P("g.txt")).value(), QStringList{text});
}

TEST_F(FilesTest, WritesEveryLineWithCrLfAndReplacesTheOldFile) {
    WriteBytes(P("w.txt"), "old content that is longer\r\n");
    ASSERT_TRUE(WriteTextLines(P("w.txt"), {QStringLiteral("3"), QStringLiteral("汞")}));
    // The shorter content replaces the longer old file completely. Every line, the last included,
    // ends with CRLF, and the text is UTF-8.
    EXPECT_EQ(ReadBytes(P("w.txt")), QByteArray("3\r\n") + QStringLiteral("汞").toUtf8() + "\r\n");
    // A missing parent folder is not created. The write returns false instead.
    EXPECT_FALSE(WriteTextLines(P("no/such/folder/w.txt"), {QStringLiteral("x")}));
}

TEST_F(FilesTest, ExistenceCopyAndDelete) {
    EXPECT_FALSE(FileExists(dir.path())) << "a folder is no file";
    EXPECT_TRUE(DirExists(dir.path()));
    // The path is taken literally, so "*.txt" matches no file.
    EXPECT_FALSE(FileExists(P("*.txt"))) << "no wild cards";
    EXPECT_FALSE(FileExists(QString()));
    WriteBytes(P("a.sam"), "new");
    WriteBytes(P("b.sam"), "old old old");
    ASSERT_TRUE(CopyFileOver(P("a.sam"), P("b.sam")));
    EXPECT_EQ(ReadBytes(P("b.sam")), QByteArray("new")) << "the copy replaces the target";
    EXPECT_FALSE(CopyFileOver(P("missing.sam"), P("b.sam")));
    EXPECT_EQ(ReadBytes(P("b.sam")), QByteArray("new")) << "a failed copy leaves the target";
    // Copying a file onto itself succeeds and leaves its content unchanged.
    EXPECT_TRUE(CopyFileOver(P("a.sam"), P("a.sam"))) << "copy onto itself keeps the file";
    EXPECT_EQ(ReadBytes(P("a.sam")), QByteArray("new"));
    EXPECT_TRUE(KillFile(P("a.sam")));
    EXPECT_FALSE(FileExists(P("a.sam")));
    // KillFile returns true for a file that is already gone.
    EXPECT_TRUE(KillFile(P("a.sam"))) << "deleting what is gone is no failure";
    EXPECT_TRUE(EnsureDir(P("x/y")));
    EXPECT_TRUE(DirExists(P("x/y")));
}

TEST_F(FilesTest, ProgramFolderCanBeSet) {
    const QString saved = AppPath();
    EXPECT_FALSE(saved.isEmpty());
    // The path is given with a trailing slash, but AppPath returns it cleaned, and AppFile joins
    // names with a single slash.
    SetAppPath(dir.path() + u'/');
    EXPECT_EQ(AppPath(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(AppFile(QStringLiteral("comport.txt")), QDir::cleanPath(dir.path()) + QStringLiteral("/comport.txt"));
    // The saved path is put back for the tests that follow. EXPECT failures above do not skip this
    // line.
    SetAppPath(saved);
}

TEST(ProgramFolderFixture, GivesEachTestAFreshWritableCopyAndRestoresTheProgramFolder) {
    ASSERT_TRUE(ProgramFolder::DeliveredAvailable()) << "program folder not built";
    const QString before = AppPath();
    const QString delivered = ProgramFolder::DeliveredDir() + QStringLiteral("/comport.txt");
    const QByteArray original = ReadBytes(delivered);
    {
        ProgramFolder folder;
        ASSERT_TRUE(folder.Ok()) << folder.Error().toStdString();
        EXPECT_EQ(AppPath(), QDir::cleanPath(folder.Path()));
        EXPECT_TRUE(FileExists(AppFile(QStringLiteral("SourceDataBase/仪器配置.mdb"))));
        EXPECT_TRUE(DirExists(AppFile(QStringLiteral("Sample"))));
        EXPECT_TRUE(DirExists(AppFile(QStringLiteral("pic"))));
        // Only data and resource folders are copied, so this entry is absent from the copy.
        EXPECT_FALSE(FileExists(AppFile(QStringLiteral("Vyrwork")))) << "programs are not copied";
        // The write goes into the copy. The check after the scope proves the delivered file is
        // untouched.
        ASSERT_TRUE(WriteTextLines(AppFile(QStringLiteral("comport.txt")), {QStringLiteral("4")}));
    }
    // Destroying the fixture restores the program folder that was set before.
    EXPECT_EQ(AppPath(), before);
    EXPECT_EQ(ReadBytes(delivered), original) << "the delivered folder is never written";
}

// A file this process may not write is seen as such, and no copy replaces it.
TEST(Files, AReadOnlyFileIsNotWritableAndNoCopyReplacesIt) {
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("new.sam")), kept = dir.filePath(QStringLiteral("kept.sam"));
    ASSERT_TRUE(WriteTextLines(from, {QStringLiteral("new")}));
    ASSERT_TRUE(WriteTextLines(kept, {QStringLiteral("kept")}));
    EXPECT_TRUE(FileWritable(kept));
    // A path with no file is reported as not writable.
    EXPECT_FALSE(FileWritable(dir.filePath(QStringLiteral("none.sam")))) << "a file that is not there";
    {
        // The file stays read-only only while readOnly lives. After the scope it is writable and
        // can be replaced again.
        ReadOnlyFile readOnly(kept);
        ASSERT_TRUE(readOnly.Ok());
        EXPECT_FALSE(FileWritable(kept));
        // The copy fails, and the read-only target keeps its content.
        EXPECT_FALSE(CopyFileOver(from, kept));
        EXPECT_EQ(ReadTextLines(kept), QStringList{QStringLiteral("kept")});
        EXPECT_TRUE(FileWritable(from)) << "other files stay writable";
    }
    EXPECT_TRUE(FileWritable(kept));
    EXPECT_TRUE(CopyFileOver(from, kept));
    EXPECT_EQ(ReadTextLines(kept), QStringList{QStringLiteral("new")});
}
