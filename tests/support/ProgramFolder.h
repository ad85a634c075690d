#pragma once
// A fresh copy of the delivered program folder (SourceDataBase/, Sample/,
// pic/, comport.txt) in a temporary directory, made the program folder
// (SetAppPath) for the life of the object. Usable as a helper object or,
// through ProgramFolderTest, as a gtest fixture base.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

class ProgramFolder {
public:
    // copyDelivered: copy the built program folder's data (VYR_PROGRAM_DIR);
    // false gives an empty folder with the sub-folders only.
    explicit ProgramFolder(bool copyDelivered = true);
    ~ProgramFolder();                  // restores the previous program folder
    QString Path() const;              // the temporary program folder
    QString File(const QString& relative) const;   // Path() + "/" + relative
    bool Ok() const { return ok_; }    // false if the copy failed or data is missing
    QString Error() const { return error_; }
    // Folder the delivered data is copied from.
    static QString DeliveredDir();
    static bool DeliveredAvailable();

private:
    QTemporaryDir dir_;
    QString previous_;
    bool ok_ = false;
    QString error_;
};

// Fixture: each test gets its own program folder; the time scale is shortened
// (0.01) and restored afterwards. Skips the test if the delivered data is missing.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<ProgramFolder> folder;
    double savedScale_ = 1.0;
};
