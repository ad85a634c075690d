/*
 * Keeps each sheet's cells in memory as a map keyed by zero-based (row, column) and touches the
 * disk only in SaveAs. Every cell setter resolves its A1 address through ParseAddress and goes
 * through Put, which stores into or erases from the sheet at active_. SaveAs checks the target and
 * hands the sheets, as name and cell-map pointer pairs, to WriteXlsx, which builds the .xlsx with
 * libxlsxwriter under a hidden part name beside the target. The part file is flushed, given the
 * old target's permissions and renamed over the target, and it is removed on any failure along the
 * way.
 */
#include "platform/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <filesystem>
#include <xlsxwriter.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Sheet limits of the .xlsx format. ParseAddress rejects any address beyond them, so "XFD1048576"
// is the last cell accepted.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

// Converts a QString path for std::filesystem::rename. Outside Windows it goes through
// QFile::encodeName, so rename sees the same bytes that QFile and libxlsxwriter were given.
std::filesystem::path FsPath(const QString& p)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(p.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(p).toStdString());
#endif
}

// A name beside the target that no file has yet.
QString PartName(const QString& target)
{
    const QFileInfo fi(target);
    for (;;) {
        // Yields ".<name>.<8 hex digits>.part" in the target's own folder, so the final rename
        // stays within one filesystem. A name that already exists makes the loop draw another
        // random number.
        const QString p = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                          QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        if (!QFileInfo::exists(p)) return p;
    }
}

// Flushes the file's bytes to the disk before it replaces the target.
bool SyncFile(const QString& path)
{
#ifdef Q_OS_UNIX
    // The file is reopened read-only only to fsync it. A failed open or fsync returns false, and
    // SaveAs then deletes the part file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    // Other platforms do no flush here and always report success.
    Q_UNUSED(path);
    return true;
#endif
}

// Writes the sheets into a new .xlsx file at `path`.
lxw_error WriteXlsx(const QString& path, const QString& title, int active,
                    const std::vector<std::pair<QString, const std::map<std::pair<int, int>, Workbook::Cell>*>>& sheets)
{
    // The encoded name is kept in a local so its bytes stay valid while workbook_new uses them.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) return LXW_ERROR_MEMORY_MALLOC_FAILED;

    // One lxw_format per distinct pattern string, so cells sharing a pattern share a format. An
    // empty pattern yields null, which leaves the cell in the general format.
    std::map<QString, lxw_format*> formats;
    auto formatOf = [&](const QString& pattern) -> lxw_format* {
        if (pattern.isEmpty()) return nullptr;
        auto it = formats.find(pattern);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, pattern.toUtf8().constData());
        formats.emplace(pattern, f);
        return f;
    };

    lxw_error failure = LXW_NO_ERROR;
    std::vector<lxw_worksheet*> ws;
    for (const auto& [name, cells] : sheets) {
        // A null worksheet is reported as a duplicate name whatever the cause. Later sheets are
        // not added, but the workbook is still closed below so it is freed.
        lxw_worksheet* w = workbook_add_worksheet(wb, name.toUtf8().constData());
        if (!w) {
            failure = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        ws.push_back(w);
        for (const auto& [rc, cell] : *cells) {
            // Numbers carry their cached format, and texts are written with no format. Row and
            // column come straight from the zero-based map key.
            const lxw_error e = cell.isNumber
                ? worksheet_write_number(w, lxw_row_t(rc.first), lxw_col_t(rc.second), cell.number, formatOf(cell.numberFormat))
                : worksheet_write_string(w, lxw_row_t(rc.first), lxw_col_t(rc.second), cell.text.toUtf8().constData(), nullptr);
            // Only the first cell error is kept; the remaining cells are still written.
            if (e != LXW_NO_ERROR && failure == LXW_NO_ERROR) failure = e;
        }
    }
    // The saved active sheet is set only after a clean write and for an index that names an added
    // sheet.
    if (failure == LXW_NO_ERROR && active >= 0 && active < int(ws.size())) worksheet_activate(ws[size_t(active)]);

    const QByteArray titleUtf8 = title.toUtf8();
    // props is zeroed and only its title is filled. titleUtf8 must outlive workbook_close, which
    // is when the properties are written.
    lxw_doc_properties props{};
    props.title = const_cast<char*>(titleUtf8.constData());
    if (!title.isEmpty()) workbook_set_properties(wb, &props);

    const lxw_error closed = workbook_close(wb);   // frees the workbook
    // The first write error wins over the result of closing. Close runs in every case, so the
    // workbook is never leaked.
    return failure != LXW_NO_ERROR ? failure : closed;
}

} // namespace

Workbook::Workbook(const QStringList& sheetNames)
{
    // Each name becomes an empty sheet in list order; active_ keeps its initial 0.
    for (const QString& n : sheetNames) sheets_.push_back(Sheet{n, {}});
}

QString Workbook::SheetName(int index) const
{
    // An index out of range yields an empty name.
    return index >= 0 && index < SheetCount() ? sheets_[size_t(index)].name : QString();
}

int Workbook::SheetIndex(const QString& name) const
{
    // With duplicate names the first sheet wins.
    for (int i = 0; i < SheetCount(); ++i)
        if (sheets_[size_t(i)].name == name) return i;
    return -1;
}

bool Workbook::Activate(const QString& name)
{
    const int i = SheetIndex(name);
    if (i < 0) return false;
    active_ = i;
    return true;
}

bool Workbook::ParseAddress(const QString& address, int& row, int& col)
{
    // One to three capital letters, then a row of one to seven digits with no leading zero.
    // Lowercase, "$" and "A0" are rejected.
    static const QRegularExpression re(QStringLiteral("^([A-Z]{1,3})([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch m = re.match(address);
    if (!m.hasMatch()) return false;
    int c = 0;
    // Bijective base 26: "XFD" is 24*676 + 6*26 + 4 = 16384. "ZZZ" gives 18278 and fails the limit
    // check below.
    for (const QChar ch : m.captured(1)) c = c * 26 + (ch.unicode() - u'A' + 1);
    const int r = m.captured(2).toInt();
    if (c > kMaxCols || r > kMaxRows) return false;
    row = r - 1;
    col = c - 1;
    return true;
}

bool Workbook::IsPlainDecimal(const QString& text)
{
    // Accepts an optional minus and digits with an optional fraction of at least one digit. "+1",
    // "1.", ".5", "1e3" and any spaces are rejected.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return re.match(text).hasMatch();
}

QString Workbook::DecimalsFormat(const QString& plainDecimal)
{
    const int dot = plainDecimal.indexOf(u'.');
    if (dot < 0) return QStringLiteral("0");
    // One zero per typed decimal: for "-0.500", size 6 minus dot 2 minus 1 gives "0.000".
    return QStringLiteral("0.") + QString(plainDecimal.size() - dot - 1, u'0');
}

bool Workbook::Put(const QString& address, const Cell* cell)
{
    int r = 0, c = 0;
    if (!ParseAddress(address, r, c)) return false;
    // Every write goes to the active sheet. A null cell erases the entry, so empty cells are
    // absent from the map.
    auto& cells = sheets_[size_t(active_)].cells;
    if (cell)
        cells[{r, c}] = *cell;
    else
        cells.erase({r, c});
    return true;
}

bool Workbook::SetText(const QString& address, const QString& text)
{
    if (text.isEmpty()) return Put(address, nullptr);
    Cell cell;
    cell.text = text;
    return Put(address, &cell);
}

bool Workbook::SetNumber(const QString& address, double value, const QString& numberFormat)
{
    Cell cell;
    cell.isNumber = true;
    // value == 0 is also true for -0.0, which is stored as +0.0.
    cell.number = value == 0 ? 0.0 : value;   // no negative zero
    cell.numberFormat = numberFormat;
    // Seventeen significant digits are enough to read the same double back.
    cell.text = QString::number(value, 'g', 17);
    return Put(address, &cell);
}

bool Workbook::SetValue(const QString& address, const QString& text)
{
    // Any text that is not a plain decimal, including empty text, goes to SetText, which erases
    // the cell for empty text.
    if (!IsPlainDecimal(text)) return SetText(address, text);
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) return SetText(address, text);
    // SetNumber has already validated the address and stored the cell. The text is then replaced
    // with the text as typed, so "1.500" is kept rather than "1.5".
    if (!SetNumber(address, v, DecimalsFormat(text))) return false;
    int r = 0, c = 0;
    ParseAddress(address, r, c);
    sheets_[size_t(active_)].cells[{r, c}].text = text;
    return true;
}

const Workbook::Cell* Workbook::CellAt(int sheet, const QString& address) const
{
    int r = 0, c = 0;
    // Returns null for a bad sheet index, a bad address or an empty cell. The pointer stays valid
    // until that cell is erased.
    if (sheet < 0 || sheet >= SheetCount() || !ParseAddress(address, r, c)) return nullptr;
    const auto& cells = sheets_[size_t(sheet)].cells;
    const auto it = cells.find({r, c});
    return it == cells.end() ? nullptr : &it->second;
}

bool Workbook::SaveAs(const QString& path, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QFileInfo target(path);
    // A write-protected file is not replaced, not even by a user the system
    // would let write it.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Refuses an existing path that is a directory, is not writable by this process, or has no
    // write permission bit set for anyone.
    if (target.exists() && (!target.isFile() || !target.isWritable() || !(QFile::permissions(path) & writeBits)))
        return fail(QStringLiteral("the file is write-protected"));
    if (!target.absoluteDir().exists()) return fail(QStringLiteral("the folder does not exist"));

    std::vector<std::pair<QString, const std::map<std::pair<int, int>, Cell>*>> sheets;
    // The pointers refer into sheets_ and stay valid for the whole const call.
    for (const Sheet& s : sheets_) sheets.emplace_back(s.name, &s.cells);

    const QString part = PartName(target.absoluteFilePath());
    const lxw_error e = WriteXlsx(part, Title, active_, sheets);
    if (e != LXW_NO_ERROR) {
        // A half-written part file is deleted, and the reason comes from lxw_strerror.
        QFile::remove(part);
        return fail(QString::fromUtf8(lxw_strerror(e)));
    }
    if (!SyncFile(part)) {
        QFile::remove(part);
        return fail(QStringLiteral("the file could not be written to the disk"));
    }
    // The replacement keeps the mode of the file it replaces.
    if (target.exists()) QFile::setPermissions(part, QFile::permissions(path));
    std::error_code ec;
    // rename replaces an existing target in one step. On error the part file is deleted and the
    // target is left as it was.
    std::filesystem::rename(FsPath(part), FsPath(target.absoluteFilePath()), ec);
    if (ec) {
        QFile::remove(part);
        return fail(QString::fromStdString(ec.message()));
    }
    return true;
}
