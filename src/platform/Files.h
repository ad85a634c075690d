#pragma once
// The program folder and the file operations the forms use.
#include <QString>
#include <QStringList>
#include <optional>

// The program folder (App.Path), without a trailing separator. Defaults to
// the folder of the executable; tests point it at a temporary copy.
QString AppPath();
void SetAppPath(const QString& path);
// AppPath() + "/" + relative
QString AppFile(const QString& relative);

// Existence of one file (no wild cards; a folder is not a file).
bool FileExists(const QString& path);
bool DirExists(const QString& path);
// The process may change the file now: the file itself may be written and
// its folder takes the file's journal (a rollback journal of a database is
// made beside it). Asked of the system with the process's own rights, so a
// read-only file, a read-only folder or medium and another account's file
// all count as not writable. False for a file that is not there.
bool FileWritable(const QString& path);
// Why the process may not write a file at `path` now, asked as FileWritable
// asks: a file already there must be writable itself (File), and its folder
// must take the file, its replacement and its journal (Folder; also a folder
// that is not there). None where the file may be written or made.
enum class WriteBlock { None, File, Folder };
WriteBlock WriteBlockAt(const QString& path);
// Makes, exclusively, a new empty file in `folder`, named `prefix`, random
// characters and `suffix`, for work that must not touch any file already
// there: no file held the name, nor the names a database puts beside it.
// Its path, or "" when none could be made.
QString CreateFreshFile(const QString& folder, const QString& prefix, const QString& suffix);
// Copies, replacing an existing target. False on failure (the target is then
// left as it was: the copy goes to a temporary file that replaces it). A
// target that exists and is not writable (FileWritable) is never replaced.
bool CopyFileOver(const QString& from, const QString& to);
// Deletes one file; true if it is gone afterwards.
bool KillFile(const QString& path);
bool EnsureDir(const QString& path);

// Text files read line by line (CRLF or LF; UTF-8, or GB18030 when the bytes
// are not valid UTF-8). nullopt when the file cannot be read. A final line
// break does not add an empty line.
std::optional<QStringList> ReadTextLines(const QString& path);
// Written in UTF-8 with CRLF after every line, through a temporary file that
// replaces the target, so a failed write leaves the old file.
bool WriteTextLines(const QString& path, const QStringList& lines);
