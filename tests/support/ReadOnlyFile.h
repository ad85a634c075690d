#pragma once
// A file this process may not write, as an operator without rights over it
// meets it: its write permissions are taken away for the life of the object.
// The system lets root write any file whatever its permissions, so a test
// running as root also gives up, for that time, the capabilities that
// override file permissions: every write the program tries is then refused
// by the system exactly as it would be for an ordinary account.
#include <QString>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();   // permissions and capabilities as they were
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    // False when the file could not be made read-only for this process.
    bool Ok() const { return ok_; }

private:
    QString path_;
    bool ok_ = false;
    bool droppedCaps_ = false;
    unsigned int savedEffective_[2] = {0, 0};
};
