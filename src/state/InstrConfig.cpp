/*
 * Reads and writes the InstrPara table of the configuration database in the program folder.
 * LoadInstrConfigRow gathers the first row into a local ConfigRow and copies it into vm only after
 * every field has been read. A read that fails therefore leaves vm as it was.
 * WriteSamplerTypeToConfig sets SamplerType in every row inside one transaction. Both functions
 * turn any std::exception into false, with its text passed through SetWhy.
 */
#include "state/InstrConfig.h"

#include "platform/Database.h"
#include "platform/Files.h"
#include "state/VyrModule.h"

#include <exception>

namespace {

// Entries 3..10 are the eight InstrCfg bytes in order, so InstrCfg[i] comes from kByteFields[3 +
// i].
const char* const kByteFields[] = {"InstrID", "Channel", "CommReadLen", "sampleauto", "AutoHeight",
                                   "SamplerType", "pumptype", "pumpno", "gastype", "pGas", "zGas"};

// Staging copy of one row, filled completely before any vm field changes.
struct ConfigRow {
    uint8_t instrId = 0;
    QString instrType;
    uint8_t channels = 0;
    uint8_t readLen = 0;
    uint8_t cfg[8] = {};
};

void SetWhy(QString* why, const QString& text)
{
    if (why)
        *why = text;
}

} // namespace

QString InstrConfigDbPath()
{
    return AppFile("SourceDataBase/仪器配置.mdb");
}

bool LoadInstrConfigRow(QString* why)
{
    ConfigRow row;
    try {
        std::unique_ptr<Database> db = Database::Open(InstrConfigDbPath());
        std::unique_ptr<Recordset> rs = db->OpenRecordset("InstrPara");
        // An empty table is treated like a missing field: the load fails with a reason.
        if (rs->EOF_())
            throw DbError(dbeNoCurrentRecord, "InstrPara holds no row");
        row.instrId = rs->Fields("InstrID").Byte();
        row.instrType = rs->Fields("InstrType").Text();
        row.channels = rs->Fields("Channel").Byte();
        row.readLen = rs->Fields("CommReadLen").Byte();
        for (int i = 0; i < 8; ++i)
            row.cfg[i] = rs->Fields(kByteFields[3 + i]).Byte();
        rs->Close();
        db->Close();
    } catch (const std::exception& e) {
        SetWhy(why, QString::fromUtf8(e.what()));
        return false;
    }

    // Every field is good: take the row as a whole.
    vm.InstrID = row.instrId;
    vm.InstrType = row.instrType;
    vm.ChannelCount = row.channels;
    vm.CommReadLen = row.readLen;
    for (int i = 0; i < 8; ++i)
        vm.InstrCfg[i] = row.cfg[i];
    // A sampleauto byte of 0 means automatic sampling, which agrees with Furaultt's item 0 text
    // for Value 0.
    vm.AutoSampling = vm.InstrCfg[InstrCfgIndex::sampleauto] == 0 ? vbTrue : vbFalse;
    return true;
}

bool WriteSamplerTypeToConfig(uint8_t samplerType, QString* why)
{
    try {
        std::unique_ptr<Database> db = Database::Open(InstrConfigDbPath());
        db->BeginTrans();
        {
            std::unique_ptr<Recordset> rs = db->OpenRecordset("InstrPara");
            // Every row is edited, not only the first row that LoadInstrConfigRow reads.
            while (!rs->EOF_()) {
                rs->Edit();
                rs->SetField("SamplerType", static_cast<int>(samplerType));
                rs->Update();
                rs->MoveNext();
            }
            rs->Close();
        }
        db->CommitTrans();
        db->Close();
    } catch (const std::exception& e) {
        SetWhy(why, QString::fromUtf8(e.what()));
        return false; // an open transaction is rolled back when the database closes
    }
    return true;
}
