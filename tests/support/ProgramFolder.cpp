/*
 * Builds a program folder for each test inside a temporary directory. It can copy the built
 * program folder's sub-folders and data files there, skipping executables and making each copy
 * owner-writable. It then ensures that the SourceDataBase, Sample and pic sub-folders exist and
 * points AppPath at the new folder. The destructor restores the previous AppPath. Failures are
 * recorded in ok_ and error_ rather than thrown, and ProgramFolderTest turns them into a test
 * failure, shrinking the clock scale while each test runs.
 */
#include "ProgramFolder.h"

#include "platform/Clock.h"
#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Copies a folder recursively, including hidden entries, and stops at the first failure, leaving
// its message in error.
bool CopyTree(const QString& from, const QString& to, QString& error) {
    QDir src(from);
    if (!QDir().mkpath(to)) { error = QStringLiteral("cannot create ") + to; return false; }
    const auto entries = src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : entries) {
        const QString target = to + u'/' + fi.fileName();
        if (fi.isDir()) {
            if (!CopyTree(fi.filePath(), target, error)) return false;
        } else if (fi.isExecutable()) {
            continue;   // a program placed beside the data
        } else if (!QFile::copy(fi.filePath(), target)) {
            error = QStringLiteral("cannot copy ") + fi.filePath();
            return false;
        } else {
            // Copies are made owner-writable, so tests can write to files copied from a read-only
            // source.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return true;
}

}  // namespace

QString ProgramFolder::DeliveredDir() {
#ifdef VYR_PROGRAM_DIR
    return QString::fromUtf8(VYR_PROGRAM_DIR);
#else
    return QString();
#endif
}

bool ProgramFolder::DeliveredAvailable() {
    const QString d = DeliveredDir();
    // Available only when a folder is configured and it holds both a SourceDataBase folder and
    // comport.txt.
    return !d.isEmpty() && QFileInfo(d + QStringLiteral("/SourceDataBase")).isDir() &&
           QFileInfo::exists(d + QStringLiteral("/comport.txt"));
}

ProgramFolder::ProgramFolder(bool copyDelivered) {
    // The previous path is saved first, so the destructor can restore it even when the temporary
    // folder could not be made.
    previous_ = AppPath();
    if (!dir_.isValid()) { error_ = QStringLiteral("no temporary folder"); return; }
    const QString root = dir_.path();
    // ok_ is cleared on the first copy failure, but the sub-folders are still made and AppPath is
    // still switched.
    ok_ = true;
    if (copyDelivered) {
        if (!DeliveredAvailable()) {
            ok_ = false;
            error_ = QStringLiteral("delivered program folder not built: ") + DeliveredDir();
        } else {
            // every folder and data file of the program folder; programs stay out
            const auto entries = QDir(DeliveredDir()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QFileInfo& fi : entries) {
                const QString to = root + u'/' + fi.fileName();
                if (fi.isDir()) {
                    if (!CopyTree(fi.filePath(), to, error_)) { ok_ = false; break; }
                } else if (fi.isExecutable()) {
                    continue;
                } else if (!QFile::copy(fi.filePath(), to)) {
                    ok_ = false;
                    error_ = QStringLiteral("cannot copy ") + fi.filePath();
                    break;
                } else {
                    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
                }
            }
        }
    }
    for (const char* sub : {"SourceDataBase", "Sample", "pic"}) QDir(root).mkpath(QString::fromUtf8(sub));
    SetAppPath(root);
}

ProgramFolder::~ProgramFolder() { SetAppPath(previous_); }

QString ProgramFolder::Path() const { return dir_.path(); }
QString ProgramFolder::File(const QString& relative) const { return dir_.path() + u'/' + relative; }

void ProgramFolderTest::SetUp() {
    savedScale_ = VyrClock::Scale();
    // The old scale is saved first and restored in TearDown.
    VyrClock::SetScale(0.01);
    folder = std::make_unique<ProgramFolder>(true);
    // The build always makes the program folder; a test without it must not pass quietly.
    if (!folder->Ok()) GTEST_FAIL() << folder->Error().toStdString();
}

void ProgramFolderTest::TearDown() {
    // The folder is dropped first, which restores AppPath before the clock scale is reset.
    folder.reset();
    VyrClock::SetScale(savedScale_);
}
