// Times opening sample files of several sizes, against reading the same
// tables with bare SQLite (not a test: it asserts nothing):
//   open_bench [N ...]        (default 50 100 200 500)
// Each file holds N samples on four channels with three replicates each, and
// every table of the template filled: conditions, pump programme, a nine-point
// curve per channel with its replicates, ten sample blanks, precision,
// detection-limit and instrument-test series (N readings), the trace index
// and the report settings.
//
// For each size it prints the processor time (this process, user + system;
// best of several runs) of
//   sqlite   reading every row and field of the twelve tables the open reads,
//            through the SQLite C interface alone;
//   tables   the group load of the open (LoadSampleFileTables), after the
//            window was reset for the file as the open command does it;
//   open     the whole open command (File > Open, the dialog answered with
//            the file), the window's redraw afterwards included;
// and the ratios tables/sqlite and open/sqlite. Growth from one size to the
// next is linear when the times grow as the sizes do.
// The window is shown (offscreen unless a display is set).
#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sqlite3.h>
#include <vector>

#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "support/ProgramFolder.h"
#include "ui/main/frmMain.h"

namespace {

constexpr int kReplicates = 3;
constexpr int kRuns = 7;

// The tables the open reads.
const char* const kReadTables[] = {"FIACondition", "Condition",  "MeasureCondition", "SamplePara",
                                   "Curve",        "SamplesMeasure", "BlankData",    "RSDResult",
                                   "DLResult",     "SampleTest", "RepeatSample",     "RepeatStd"};

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Answers the file dialog with the file to open, every message with OK.
class OpenAnswers : public PromptHandler {
public:
    QString path;
    int messages = 0;
    int MsgBox(const QString& text, int, const QString&) override
    {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return vbOK;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString& def) override { return def; }
    int ShowModalForm(QDialog&, const QString& name) override
    {
        std::fprintf(stderr, "form: %s\n", qPrintable(name));
        return 0;
    }
    bool CommonDialogShow(CommonDialog& dlg, CommonDialogKind) override
    {
        dlg.FileName = path;
        return true;
    }
};

void Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
        std::exit(1);
    }
}

// Runs one insert statement with the values bound in order (text for
// QString-like C strings, numbers for doubles).
class Insert {
public:
    Insert(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert& operator()(std::initializer_list<double> numbers, const QByteArray& text = {}, int textAt = 0)
    {
        int i = 1;
        for (double v : numbers) {
            if (i == textAt) sqlite3_bind_text(st_, i++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            if (v == double(long(v))) sqlite3_bind_int64(st_, i++, long(v));
            else sqlite3_bind_double(st_, i++, v);
        }
        if (i == textAt) sqlite3_bind_text(st_, i++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st_) != SQLITE_DONE) std::exit(1);
        sqlite3_reset(st_);
        return *this;
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// A copy of the template with every table filled for n samples.
bool MakeFile(const QString& path, int n)
{
    if (!CopyFileOver(SampleTemplatePath(), path)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    Exec(db, "BEGIN");
    Exec(db, "INSERT INTO Condition (aElement, bElement, cElement, dElement, apmt, bPmt, cPmt, dPmt,"
             " azCurrent, bzCurrent, czCurrent, dzCurrent, ACurrent, BCurrent, cCurrent, dCurrent, luwen, Height,"
             " CarryGas, ScreenedGas, ReadTime, DelayTime, ChannelHB, cancelyn) VALUES ('As1', 'Hg1', 'Se1', 'Sb1',"
             " 280, 280, 280, 280, 60, 30, 80, 60, 30, 15, 40, 30, 200, 8, 400, 900, 12, 1, 0, 0)");
    Exec(db, "INSERT INTO MeasureCondition (ablankj, bblankj, cblankj, dblankj, ReadMode, STDPoint, para7)"
             " VALUES (1, 1, 1, 1, 0, 9, 2)");
    {
        Insert fia(db, "INSERT INTO FIACondition VALUES (?, ?, ?, ?, ?, ?)");
        for (int s = 0; s <= 10; ++s) fia({0, double(s), 5, 100, 120, s == 6 ? 1.0 : 0.0});
    }
    {
        Insert curve(db, "INSERT INTO Curve VALUES (?, ?, 1, ?, ?, 1.25, 1, 3, ?, 0.5, 0, 0.9995, 0, 1, 0, 1,"
                         " '2026-03-04')");
        for (int ch = 0; ch < 4; ++ch)
            for (int k = 1; k <= 9; ++k) curve({double(k), double(ch), 0.5 * k, 20.0 * k + 1.5, 20.0 + ch});
        Insert rep(db, "INSERT INTO RepeatStd VALUES (?, 3, ?, ?, ?, 0.5, ?, ?, 0.5, ?, ?, 0.5, ?, ?, 0.5)");
        for (int k = 1; k <= 9; ++k)
            for (int r = 0; r < kReplicates; ++r) {
                const double v = 20.0 * k + r + 0.25;
                rep({double(k), double(r), v, 0.5 * k, v, 0.5 * k, v, 0.5 * k, v, 0.5 * k});
            }
    }
    {
        Insert para(db, "INSERT INTO SamplePara VALUES (?, ?, 1, 0, 1, 0.5, 25, 1, 3, ?, 1)");
        Insert result(db, "INSERT INTO SamplesMeasure VALUES (?, ?, 1.25, ?, ?, 1.25, ?, ?, 1.25, ?, ?, 1.25, ?, ?,"
                          " '2026-03-04')");
        Insert rep(db, "INSERT INTO RepeatSample VALUES (?, ?, 3, ?, ?, ?, ?, 0.75, ?, ?, 0.75, ?, ?, 0.75, ?, ?,"
                       " 0.75)");
        Insert test(db, "INSERT INTO SampleTest VALUES (?, 1.25, ?, 0.5, 1.25, ?, 0.5, 1.25, ?, 0.5, 1.25, ?, 0.5,"
                        " '2026-03-04')");
        Insert trace(db, "INSERT INTO MonitorData VALUES (?, ?, 240, ?, ?, ?)");
        for (int id = 1; id <= n; ++id) {
            const QByteArray name = "S-" + QByteArray::number(id);
            const double v = 10.0 + id % 97;
            para({double(id), double(id)}, name, 2);
            result({double(id), v, v / 20, v + 1, v / 19, v + 2, v / 18, v + 3, v / 17}, name, 2);
            for (int r = 0; r < kReplicates; ++r)
                rep({double(id), double(r), double(id), v + r, v / 20, v + r, v / 19, v + r, v / 18, v + r, v / 17},
                    name, 2);
            test({double(id), v, v + 1, v + 2, v + 3});
            for (int ch = 0; ch < 4; ++ch)
                for (int r = 1; r <= kReplicates; ++r)
                    trace({0, double(id), double(r), double(ch)},
                          "pic/trace" + QByteArray::number(id) + "-" + QByteArray::number(ch) + "-" +
                              QByteArray::number(r) + ".txt",
                          5);
        }
    }
    {
        Insert blank(db, "INSERT INTO BlankData VALUES (?, ?, ?, 3, 1.25, 1.5, 1.75, 2)");
        for (int j = 1; j <= 10; ++j) blank({double(j), double(j)}, "空白" + QByteArray::number(j), 2);
        Insert rsd(db, "INSERT INTO RSDResult VALUES (?, ?, 1.25, 2, 0, ?, 1.25, 2, 0, ?, 1.25, 2, 0, ?, 1.25, 2, 0,"
                       " 1, '2026-03-04')");
        for (int r = 1; r <= 7; ++r) rsd({double(r), 40.0 + r, 41.0 + r, 42.0 + r, 43.0 + r});
        Insert dl(db, "INSERT INTO DLResult VALUES (?, 1.25, ?, 0.01, 0, 1.25, ?, 0.01, 0, 1.25, ?, 0.01, 0, 1.25, ?,"
                      " 0.01, 0, 0, 1, '2026-03-04')");
        for (int r = 1; r <= 21; ++r) dl({double(r), 1.5 + 0.01 * r, 1.6, 1.7, 1.8});
    }
    Exec(db, "INSERT INTO SampleCondition (wendu, shidu, reportid, Type, Source, measure, meno, TestCo, sjco, fsco,"
             " fxname, jhname, Check1, ifpoint, concpoint, rsdpoint, ReportType)"
             " VALUES ('20', '50', 'R-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', 1, 3, 3, 2, 1)");
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return true;
}

// Every row and field of the tables the open reads, through SQLite alone.
double BareRead(const QString& path, long* fields)
{
    const double t0 = CpuSeconds();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    long count = 0;
    double sum = 0;
    for (const char* table : kReadTables) {
        const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY rowid";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sum += double(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(st, c); break;
                case SQLITE_TEXT: sum += sqlite3_column_bytes(st, c); break;
                default: break;
                }
                ++count;
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    const double t = CpuSeconds() - t0;
    *fields = sum < 0 ? -count : count;
    return t;
}

// The window reset the open command does, then the group load alone.
double TablesOnly(frmMain& f, const QString& path)
{
    vm.SampleFilePath = path;
    f.ResetWindowForFile(2, path);
    f.ClearResultDisplay();
    vm.LegacyFileOpen = 0;
    DoEvents();
    const double t0 = CpuSeconds();
    f.LoadSampleFileTables();
    return CpuSeconds() - t0;
}

// The open command from its menu click to the window redrawn.
double WholeOpen(frmMain& f, OpenAnswers& answers, const QString& path, const QString& other)
{
    vm.SampleFilePath = other;  // the command refuses the file already open
    f.ResetWindowForFile(2, other);
    DoEvents();
    answers.path = path;
    const double t0 = CpuSeconds();
    f.LoadDataBase_Click();
    f.repaint();
    DoEvents();
    return CpuSeconds() - t0;
}

double Best(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.front();
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {50, 100, 200, 500};

    ProgramFolder folder;
    if (!folder.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.Error()));
        return 1;
    }
    OpenAnswers answers;
    SetPromptHandler(&answers);
    // A four-channel type whose element names carry the lamp: all four in use.
    vm.InstrID = 17;
    vm.ChannelCount = 4;
    InitModuleDefaults();
    vm.ChannelCount = 4;
    frmMain& f = frmMain::Get();
    f.resize(1280, 900);
    f.show();
    DoEvents();
    const QString other = folder.File(QStringLiteral("Sample/other.sam"));
    if (!MakeFile(other, 1)) return 1;

    std::printf("%8s %10s %10s %10s %12s %10s   %s\n", "samples", "fields", "sqlite ms", "tables ms", "tables/sqlite",
                "open ms", "open/sqlite");
    double firstTables = 0, firstOpen = 0;
    int firstN = 0;
    for (int n : sizes) {
        const QString path = folder.File(QStringLiteral("Sample/bench%1.sam").arg(n));
        if (!MakeFile(path, n)) return 1;
        std::vector<double> bare, tables, open;
        long fields = 0;
        for (int run = 0; run < kRuns; ++run) {
            bare.push_back(BareRead(path, &fields));
            tables.push_back(TablesOnly(f, path));
            open.push_back(WholeOpen(f, answers, path, other));
        }
        // What the open showed, so a load that stopped early is seen.
        int inUse = 0;
        for (int ch = 0; ch < 4; ++ch) inUse += vm.ChannelOn[ch] == vbTrue ? 1 : 0;
        if (inUse != 4) std::fprintf(stderr, "the open of %d samples put %d channels in use\n", n, inUse);
        if (f.MSFlexGrid1[0]->TextMatrix(n, 17).isEmpty() || f.MSFlexGrid1[4]->TextMatrix(n, 10).isEmpty())
            std::fprintf(stderr, "the open of %d samples left channel D empty\n", n);
        if (vm.GridCount[0] != n || f.MSFlexGrid1[0]->TextMatrix(n, 1) != QStringLiteral("S-%1").arg(n) ||
            f.MSFlexGrid1[0]->Rows() < n + 1)
            std::fprintf(stderr, "the open of %d samples showed %d rows, last %s\n", n, int(vm.GridCount[0]),
                         qPrintable(f.MSFlexGrid1[0]->TextMatrix(std::min(n, f.MSFlexGrid1[0]->Rows() - 1), 1)));
        const double b = Best(bare) * 1e3, t = Best(tables) * 1e3, o = Best(open) * 1e3;
        std::printf("%8d %10ld %10.2f %10.2f %12.2f %10.2f   %.2f\n", n, fields, b, t, t / b, o, o / b);
        std::fflush(stdout);
        if (!firstN) {
            firstN = n;
            firstTables = t;
            firstOpen = o;
        } else {
            std::printf("%8s growth from %d: samples x%.1f, tables x%.2f, open x%.2f\n", "", firstN,
                        double(n) / firstN, t / firstTables, o / firstOpen);
        }
    }
    if (answers.messages) std::fprintf(stderr, "%d messages were shown\n", answers.messages);
    return 0;
}
