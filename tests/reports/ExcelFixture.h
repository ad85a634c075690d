#pragma once
// The main window of a four-channel instrument in a fresh program folder,
// the desktop opener replaced by a recorder and the system's temporary folder
// pointed at a folder of the test's own. Export() runs "转换数据到 Excel" and
// reads the workbook that was handed to the opener back with openpyxl.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QVector>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "platform/DesktopOpen.h"
#include "platform/FlexGrid.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"
#include "support/PromptScript.h"
#include "support/XlsxReadBack.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

class ExcelExportTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        frmMain::Unload();
        savedTmp_ = qgetenv("TMPDIR");
        tmp = std::make_unique<QTemporaryDir>();
        qputenv("TMPDIR", tmp->path().toLocal8Bit());
        SetDesktopOpener([this](const QString& path) {
            opened << path;
            enabledWhileOpening << frmMain::Get().isEnabled();
            busyWhileOpening << IsBusy();
            return openerAnswer;
        });
        vm.InstrID = 3;
        vm.ChannelCount = 4;
        main = &frmMain::Get();
        main->Init_Grid(4);
    }
    void TearDown() override
    {
        SetDesktopOpener({});
        qputenv("TMPDIR", savedTmp_);
        frmMain::Unload();
        ProgramFolderTest::TearDown();
    }

    // Channels in use (0..3 for A..D); the grids are laid out again for them.
    void Use(std::initializer_list<int> channels)
    {
        for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = 0;
        for (int ch : channels) vm.ChannelOn[ch] = -1;
        main->Init_Grid(vm.ChannelCount);
    }

    // Runs the menu command; the workbook it opened, read back.
    XlsxBook Export()
    {
        opened.clear();
        main->toExcel_Click();
        EXPECT_EQ(opened.size(), 1) << "the opener gets the workbook once";
        if (opened.isEmpty()) return XlsxBook();
        XlsxBook b = XlsxBook::Read(opened.last());
        EXPECT_TRUE(b.Ok()) << b.Error().toStdString();
        return b;
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    frmMain* main = nullptr;
    FlexGrid& Grid(int kind) { return *main->MSFlexGrid1[kind]; }
    std::unique_ptr<QTemporaryDir> tmp;
    QStringList opened;
    QVector<bool> enabledWhileOpening, busyWhileOpening;
    bool openerAnswer = true;
    PromptScript script;

private:
    QByteArray savedTmp_;
};

// Readable texts in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// "text:..", "number:..|format" or "empty" of a cell, for EXPECT_EQ.
inline QString CellOf(const XlsxBook& b, const QString& sheet, const QString& address)
{
    return Describe(b.At(sheet, address));
}
