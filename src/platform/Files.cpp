/*
 * Keeps the program folder, checks files and folders, and copies, deletes, reads and writes files.
 * The folder lives in a static that AppPath fills lazily and SetAppPath overwrites. Write checks
 * ask the system with the process's effective rights. CopyFileOver and WriteTextLines write
 * through QSaveFile, so the target changes only when commit succeeds. CreateFreshFile picks names
 * that also avoid leftover database side files.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTemporaryFile>

namespace {
QString& AppPathStore() {
    static QString path;
    return path;
}
}  // namespace

QString AppPath() {
    QString& p = AppPathStore();
    if (p.isEmpty()) {
        // This is filled only while the store is empty. Before a QCoreApplication exists the
        // current directory is used, and that value then stays.
        p = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    }
    return p;
}

void SetAppPath(const QString& path) {
    // "/tmp/app/" becomes "/tmp/app" while "/" stays "/". Storing an empty path makes the next
    // AppPath call fill in the default again.
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    AppPathStore() = p;
}

QString AppFile(const QString& relative) { return AppPath() + u'/' + relative; }

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool DirExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isDir();
}

namespace {
// The effective rights, those the writes themselves meet (AT_EACCESS).
bool MayAccess(const QString& path, int mode) {
    const QByteArray name = QFile::encodeName(path);
    return faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) == 0;
}
}  // namespace

WriteBlock WriteBlockAt(const QString& path) {
    const QFileInfo fi(path);
    // Creating entries in a folder needs both write and search (X_OK) rights. A folder that is not
    // there fails the check and reports Folder.
    if (fi.exists() && !MayAccess(fi.absoluteFilePath(), W_OK)) return WriteBlock::File;
    if (!MayAccess(fi.absolutePath(), W_OK | X_OK)) return WriteBlock::Folder;
    return WriteBlock::None;
}

bool FileWritable(const QString& path) {
    return FileExists(path) && WriteBlockAt(path) == WriteBlock::None;
}

QString CreateFreshFile(const QString& folder, const QString& prefix, const QString& suffix) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        QTemporaryFile file(folder + u'/' + prefix + QStringLiteral("XXXXXX") + suffix);
        // The file must outlive this QTemporaryFile, because the caller receives its path.
        file.setAutoRemove(false);
        if (!file.open()) return QString();   // made with O_EXCL: never a file that was there
        const QString name = file.fileName();
        file.close();
        // A journal left under the new name would be taken for this file's own.
        const bool free = !QFileInfo::exists(name + QStringLiteral("-journal")) &&
                          !QFileInfo::exists(name + QStringLiteral("-wal")) &&
                          !QFileInfo::exists(name + QStringLiteral("-shm"));
        if (free) return name;
        // The name is released and another random one is tried, up to 16 times.
        QFile::remove(name);
    }
    return QString();
}

bool CopyFileOver(const QString& from, const QString& to) {
    if (!FileExists(from)) return false;
    // Copying a file onto itself, even through a link, counts as done. A missing target has an
    // empty canonical path, so it never matches an existing source.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) return true;
    if (FileExists(to) && !FileWritable(to)) return false;
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly)) return false;
    QSaveFile dst(to);
    if (!dst.open(QIODevice::WriteOnly)) return false;
    char buf[65536];
    for (;;) {
        const qint64 n = src.read(buf, sizeof buf);
        // On a read or write error, cancelWriting discards the temporary file and leaves the
        // target as it was.
        if (n < 0) { dst.cancelWriting(); return false; }
        if (n == 0) break;
        if (dst.write(buf, n) != n) { dst.cancelWriting(); return false; }
    }
    return dst.commit();
}

bool KillFile(const QString& path) {
    // A missing path counts as success, while a path naming a folder gives false because it still
    // exists.
    if (!FileExists(path)) return !QFileInfo::exists(path);
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

bool EnsureDir(const QString& path) { return QDir().mkpath(path); }

std::optional<QStringList> ReadTextLines(const QString& path) {
    QFile f(path);
    if (!FileExists(path) || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    QString text;
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        // Any invalid UTF-8 sequence re-decodes the whole file as GB18030, if that codec is
        // available; otherwise the UTF-8 result is kept.
        if (utf8.hasError()) {
            QStringDecoder gb("GB18030");
            if (gb.isValid()) text = gb.decode(bytes);
        }
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // CRLF is replaced first so it does not become two breaks. For example, "a\r\nb\rc\n" splits
    // into a, b, c and a trailing empty piece.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Only the single trailing empty piece is dropped, so an empty file yields an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool WriteTextLines(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray out;
    for (const QString& l : lines) {
        out += l.toUtf8();
        // The last line also ends with CRLF, so ReadTextLines reads the same list back.
        out += "\r\n";
    }
    if (f.write(out) != out.size()) { f.cancelWriting(); return false; }
    return f.commit();
}
