/*
 * Opens the instrument configuration database and reads or rewrites its InstrPara row.
 * ReadStoredModel turns any failure into an empty result, so the window can fall back to its start
 * choice. ReplaceInstrPara runs delete-all-then-add inside one transaction and throws the error
 * on, so the caller can report it while the old rows stay. Both close the recordset before the
 * database.
 */
#include "selector/InstrParaStore.h"

#include "platform/Database.h"
#include "platform/Files.h"

#include <QDir>

namespace kestrin {

QString ConfigDbFileName() { return QStringLiteral("仪器配置.mdb"); }

// Joins the fixed file name onto the folder that AppPath returns.
QString ConfigDbPath() { return QDir(AppPath()).filePath(ConfigDbFileName()); }

std::optional<StoredModel> ReadStoredModel(const QString& dbPath) {
    try {
        auto db = Database::Open(dbPath);
        std::optional<StoredModel> stored;
        {
            auto rs = db->OpenRecordset(QStringLiteral("InstrPara"));
            // Only the first row in stored order is read, and any further rows are ignored. An
            // empty table leaves `stored` empty.
            if (!rs->EOF_()) {
                // An exception from opening or from any of these reads lands in the catch below
                // and gives an empty result.
                const uint8_t id = rs->Fields(QStringLiteral("InstrID")).Byte();
                const QString type = rs->Fields(QStringLiteral("InstrType")).Text();
                stored = StoredModel{id, type};
            }
            rs->Close();
        }
        db->Close();
        return stored;
    } catch (...) {
        // Any fault in the stored row means: no usable model stored.
        return std::nullopt;
    }
}

void ReplaceInstrPara(const QString& dbPath, const InstrParaRow& row) {
    auto db = Database::Open(dbPath);
    // The transaction starts before the recordset opens, so the deletes and the new row are
    // committed together or not at all.
    db->BeginTrans();
    try {
        auto rs = db->OpenRecordset(QStringLiteral("InstrPara"));
        while (!rs->EOF_()) {
            rs->Delete();
            // Without this check, MoveNext would be called after the last row has been deleted.
            if (rs->EOF_()) break;  // the table is empty now
            rs->MoveNext();
        }
        rs->AddNew();
        // The uint8_t values are widened to int, so SetField gets a number rather than a
        // character.
        rs->SetField(QStringLiteral("InstrID"), int(row.InstrID));
        rs->SetField(QStringLiteral("InstrType"), row.InstrType);
        rs->SetField(QStringLiteral("Channel"), int(row.Channel));
        rs->SetField(QStringLiteral("sampleauto"), int(row.sampleauto));
        rs->SetField(QStringLiteral("AutoHeight"), int(row.AutoHeight));
        rs->SetField(QStringLiteral("SamplerType"), int(row.SamplerType));
        rs->SetField(QStringLiteral("pumptype"), int(row.pumptype));
        rs->SetField(QStringLiteral("pumpno"), int(row.pumpno));
        rs->SetField(QStringLiteral("gastype"), int(row.gastype));
        rs->SetField(QStringLiteral("pGas"), int(row.pGas));
        rs->SetField(QStringLiteral("zGas"), int(row.zGas));
        rs->SetField(QStringLiteral("CommReadLen"), int(row.CommReadLen));
        rs->Update();
        rs->Close();
        db->CommitTrans();
    } catch (...) {
        // Rollback and Close each have their own try, so a second failure cannot replace the
        // original exception. The bare throw passes that original on.
        try {
            db->Rollback();
        } catch (...) {
        }
        try {
            db->Close();
        } catch (...) {
        }
        throw;
    }
    db->Close();
}

}  // namespace kestrin
