#pragma once
// Reading and replacing the configuration row of table InstrPara.
#include "selector/KestrinModels.h"
#include <QString>
#include <optional>

namespace kestrin {

// File name of the instrument configuration database.
QString ConfigDbFileName();

// Full path of the configuration database in Kestrin's own folder.
QString ConfigDbPath();

// Type code and model text of the model stored now.
struct StoredModel {
    uint8_t InstrID;
    QString InstrType;
};

// Reads InstrID and InstrType of the first row (stored order). Empty when the
// file, the table or a row is missing, a field is Null, or the code is no byte.
std::optional<StoredModel> ReadStoredModel(const QString& dbPath);

// Replaces every row of InstrPara by `row`, in one transaction: on any failure
// the rows as they were stay in place and the error is thrown on.
void ReplaceInstrPara(const QString& dbPath, const InstrParaRow& row);

}  // namespace kestrin
