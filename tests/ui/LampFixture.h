#pragma once
// The main window of one instrument type talking to the simulated instrument,
// with helpers to read the lamp grid and the frames the instrument heard.
#include "link/LinkFixture.h"

#include <QStringList>
#include <sqlite3.h>
#include <vector>

#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "state/InstrConfig.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

class LampTest : public LinkTest {
protected:
    void TearDown() override
    {
        script.Verify();
        LinkTest::TearDown();
        frmMain::Unload();
    }

    // A fresh main window for type `id` with `channels` channels.
    frmMain& Open(uint8_t id, int channels = -1)
    {
        UseType(id);
        if (channels > 0) vm.ChannelCount = uint8_t(channels);
        frmMain::Unload();
        frmMain& f = frmMain::Get();
        engine().ClearLog();
        return f;
    }

    // Column `col` of the lamp grid's channel rows.
    QStringList LampColumn(int col)
    {
        QStringList out;
        FlexGrid& g = *frmMain::Get().MSFlexGrid2;
        for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, col);
        return out;
    }

    // Frames heard whose command byte is one of `cmds`, in order.
    QList<QByteArray> HeardWith(std::initializer_list<int> cmds)
    {
        QList<QByteArray> out;
        for (const QByteArray& f : Heard())
            for (int c : cmds)
                if (!f.isEmpty() && uint8_t(f[0]) == c) out << f;
        return out;
    }
    // Lamp-current frames of the three-byte family heard so far.
    QList<QByteArray> CurrentFrames() { return HeardWith({25, 26, 27, 28, 83, 84, 85, 86}); }
    int CountHeard(int cmd) { return int(HeardWith({cmd}).size()); }

    PromptScript script;
};

// Runs fixed SQL text on the program folder's configuration database.
inline bool ExecConfigSql(const char* sql)
{
    auto db = Database::Open(InstrConfigDbPath());
    return sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

inline QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes) b.append(char(uint8_t(v)));
    return b;
}
