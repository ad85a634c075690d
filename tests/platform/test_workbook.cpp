// The workbook stand-in: sheets, cells and values as written to a real .xlsx
// file and read back with openpyxl; a save that fails leaves the old file.
#include "platform/Workbook.h"
#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

QByteArray Bytes(const QString& path)
{
    // A file that cannot be opened gives an empty array, so a comparison against earlier content
    // fails when the file is missing.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only the named files are in the folder (no half-written file left over).
QStringList Entries(const QString& dir)
{
    // Hidden files are listed too, so a dot-named partial file left by a save would show up.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(Workbook, SheetsTitleAndActiveSheetReadBack)
{
    QTemporaryDir dir;
    Workbook wb({"仪器条件", "Second", "标准曲线参数"});
    wb.Title = "数据 2026-12-14_09:30:00";
    EXPECT_EQ(wb.ActiveSheet(), 0);
    // Sheet names match only with exact case. The sheet activated last is the one saved as active.
    EXPECT_FALSE(wb.Activate("second")) << "names compare exactly";
    ASSERT_TRUE(wb.Activate("Second"));
    EXPECT_TRUE(wb.SetText("B1", "Second"));
    ASSERT_TRUE(wb.Activate("标准曲线参数"));
    EXPECT_TRUE(wb.SetText("A1", "曲线"));

    const QString path = dir.filePath("book.xlsx");
    QString error;
    ASSERT_TRUE(wb.SaveAs(path, &error)) << error.toStdString();
    const XlsxBook back = XlsxBook::Read(path);
    ASSERT_TRUE(back.Ok()) << back.Error().toStdString();
    EXPECT_EQ(back.Sheets(), QStringList({"仪器条件", "Second", "标准曲线参数"}));
    EXPECT_EQ(back.ActiveSheet(), "标准曲线参数");
    EXPECT_EQ(back.Title(), "数据 2026-12-14_09:30:00");
    // A sheet that was never written to reads back with no filled cells.
    EXPECT_EQ(back.Filled("仪器条件"), QStringList());
    EXPECT_EQ(Describe(back.At("Second", "B1")), "text:Second");
    EXPECT_EQ(Describe(back.At("标准曲线参数", "A1")), "text:曲线");
    // After a successful save, the target is the only file left in the folder.
    EXPECT_EQ(Entries(dir.path()), QStringList({"book.xlsx"}));
}

// SetValue stores plain decimal text as a number whose format keeps the typed count of decimals
// ("1.500" gives 1.5 with "0.000", "-0.000" gives 0). Text with a bare point at either end, an
// exponent, a leading space, or any other character stays text.
TEST(Workbook, ValuesAsTypedInput)
{
    struct Case { const char* typed; const char* expected; };
    const Case cases[] = {
        {"1.500", "number:1.5|0.000"},
        {"12", "number:12|0"},
        {"-0.25", "number:-0.25|0.00"},
        {"-0.000", "number:0|0.000"},
        {"0.000001", "number:1e-06|0.000000"},
        {"812.250", "number:812.25|0.000"},
        {"S3-2", "text:S3-2"},
        {"DL=0.2000", "text:DL=0.2000"},
        {"0.5/25", "text:0.5/25"},
        {"1.", "text:1."},
        {".5", "text:.5"},
        {"1E+07", "text:1E+07"},
        {" 12", "text: 12"},
        {"Yes", "text:Yes"},
        {"μg/L", "text:μg/L"},
    };
    QTemporaryDir dir;
    Workbook wb({"S"});
    int row = 1;
    // The counter writes case k to A<k>; it is reset to 1 before reading back so that each cell
    // lines up with its case.
    for (const Case& c : cases) EXPECT_TRUE(wb.SetValue(QString("A%1").arg(row++), QString::fromUtf8(c.typed)));
    // Numbers and explicit formats.
    EXPECT_TRUE(wb.SetNumber("B1", 200));
    // Without a format, SetNumber stores "General", as B1 reads back.
    EXPECT_TRUE(wb.SetNumber("B2", 2.5, "0.0"));
    // An empty text empties a cell written before; a later write replaces.
    EXPECT_TRUE(wb.SetText("C1", "old"));
    // An empty value removes the earlier text, so the cell reads back as empty rather than as an
    // empty string.
    EXPECT_TRUE(wb.SetValue("C1", ""));
    EXPECT_TRUE(wb.SetText("C2", "old"));
    EXPECT_TRUE(wb.SetValue("C2", "7"));

    const QString path = dir.filePath("v.xlsx");
    ASSERT_TRUE(wb.SaveAs(path));
    const XlsxBook back = XlsxBook::Read(path);
    ASSERT_TRUE(back.Ok()) << back.Error().toStdString();
    row = 1;
    for (const Case& c : cases)
        EXPECT_EQ(Describe(back.At("S", QString("A%1").arg(row++))), QString::fromUtf8(c.expected)) << c.typed;
    EXPECT_EQ(Describe(back.At("S", "B1")), "number:200|General");
    EXPECT_EQ(Describe(back.At("S", "B2")), "number:2.5|0.0");
    EXPECT_EQ(Describe(back.At("S", "C1")), "empty");
    EXPECT_EQ(Describe(back.At("S", "C2")), "number:7|0");
}

TEST(Workbook, AddressesThatAreNoCellWriteNothing)
{
    Workbook wb({"S"});
    // Rejected are an empty address, row 0, a lowercase column, trailing text, a column past XFD,
    // a row past 1048576, and a negative row; XFD1048576 is the last cell accepted.
    for (const char* bad : {"", "A0", "[3", "a1", "A1 ", "1A", "XFE1", "A1048577", "B-1"})
        EXPECT_FALSE(wb.SetText(QString::fromLatin1(bad), "x")) << bad;
    for (const char* good : {"A1", "Z26", "AA1", "XFD1048576"}) EXPECT_TRUE(wb.SetText(QString::fromLatin1(good), "x")) << good;
    // CellAt takes the sheet index and gives nullptr for a cell that was never written.
    EXPECT_EQ(wb.CellAt(0, "A1")->text, "x");
    EXPECT_EQ(wb.CellAt(0, "B1"), nullptr);
}

TEST(Workbook, SaveReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("结果.xlsx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The existing file is not a workbook, so the read-back succeeds only if the save replaced
        // it completely.
        f.write("an older workbook");
    }
    Workbook wb({"S"});
    wb.SetText("A1", "new");
    ASSERT_TRUE(wb.SaveAs(path));
    const XlsxBook back = XlsxBook::Read(path);
    ASSERT_TRUE(back.Ok()) << back.Error().toStdString();
    EXPECT_EQ(Describe(back.At("S", "A1")), "text:new");
    EXPECT_EQ(Entries(dir.path()), QStringList({"结果.xlsx"}));
}

// A file-size limit makes every write past it fail, as a full disk does.
class FullDisk {
public:
    // The soft file-size limit is lowered and SIGXFSZ is ignored, so a write past the limit fails
    // with an error instead of killing the test process. The destructor restores the saved limit
    // and then the previous handler.
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(Workbook, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("结果.xlsx");
    Workbook old({"S"});
    old.SetText("A1", "kept");
    ASSERT_TRUE(old.SaveAs(path));
    const QByteArray before = Bytes(path);

    Workbook wb({"S"});
    // 2000 rows of text make the saved file far larger than the 512-byte limit below, so the save
    // has to fail partway through writing.
    for (int r = 1; r <= 2000; ++r) wb.SetText(QString("A%1").arg(r), QString("row %1 of a long sheet").arg(r));
    QString error;
    {
        // The limit applies only inside this block, so the checks after it read and list files
        // without it.
        FullDisk full(512);
        EXPECT_FALSE(wb.SaveAs(path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(Entries(dir.path()), QStringList({"结果.xlsx"})) << "no half-written file left beside it";

    // A write-protected file is not replaced; a missing folder is no target.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(wb.SaveAs(path, &error));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(wb.SaveAs(dir.filePath("missing/结果.xlsx"), &error));
    // A save into a missing folder must not create that folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

} // namespace
