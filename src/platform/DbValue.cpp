// Errors and field values of the database layer.
#include "platform/DbInternal.h"

using namespace vyrdb;

// An empty description makes the immediately invoked lambda pick a stock message by number, and
// any other description passes through unchanged. For example, DbError(dbeNoCurrentRecord, "")
// carries "No current record.", and an unlisted number gets "Database engine error."
DbError::DbError(int number, const QString& description) : VbError(number, description.isEmpty() ? [number] {
    switch (number) {
    case dbeFileNotFound: return QStringLiteral("Could not find file.");
    case dbeUnrecognizedFormat: return QStringLiteral("Unrecognized database format.");
    case dbeCannotOpen: return QStringLiteral("The database engine cannot open the file.");
    case dbeTableNotFound: return QStringLiteral("The database engine cannot find the input table.");
    case dbeItemNotFound: return QStringLiteral("Item not found in this collection.");
    case dbeNoCurrentRecord: return QStringLiteral("No current record.");
    case dbeUpdateWithoutEdit: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case dbeRecordDeleted: return QStringLiteral("Record is deleted.");
    case dbeFieldTooSmall: return QStringLiteral("The field is too small to accept the amount of data you attempted to add.");
    case dbeConversion: return QStringLiteral("Data type conversion error.");
    case dbeNoTransaction: return QStringLiteral("Commit or Rollback without BeginTrans.");
    case dbeObjectClosed: return QStringLiteral("Object is invalid or no longer set.");
    case dbeDuplicateKey: return QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values.");
    case dbeNotNull: return QStringLiteral("The field cannot contain a Null value.");
    default: return QStringLiteral("Database engine error.");
    }
}() : description) {}

// ================================================================ DbValue

bool DbValue::IsNull() const { return !raw_.isValid() || raw_.isNull(); }

QString DbValue::Text() const {
    // A null value, whether the variant is invalid or null, raises error 94 instead of giving
    // empty text; TextOrEmpty is the form that accepts null.
    if (IsNull()) throw VbError(94);
    switch (type_) {
    case DbType::Single:
        // The value is narrowed to float before formatting, so a Single shows only the digits a
        // float holds.
        if (IsNumberVariant(raw_)) return SingleText(float(raw_.toDouble()));
        break;
    case DbType::Double:
        if (IsNumberVariant(raw_)) return DoubleText(raw_.toDouble());
        break;
    case DbType::Boolean:
        // A Boolean stored as a number is "True" for any nonzero value and "False" for zero.
        if (IsNumberVariant(raw_)) return raw_.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        break;
    default: break;
    }
    // When the declared type did not decide the text, a value held as a double still goes through
    // DoubleText; anything else uses the variant's own string conversion.
    if (raw_.typeId() == QMetaType::Double) return DoubleText(raw_.toDouble());
    return raw_.toString();
}

QString DbValue::TextOrEmpty() const { return IsNull() ? QString() : Text(); }

namespace {
// All numeric getters share these rules. Null raises 94 and a byte array raises 13. A number
// passes through as a double. "True" or "False" in any case gives -1 or 0, and other text goes to
// CDblText.
double DbNumber(const QVariant& raw) {
    if (!raw.isValid() || raw.isNull()) throw VbError(94);
    if (IsNumberVariant(raw)) return raw.toDouble();
    if (raw.typeId() == QMetaType::QByteArray) throw VbError(13);
    const QString s = raw.toString();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    return CDblText(s);   // 13 on text that is no number
}
}  // namespace

// Each narrowing getter passes the double from DbNumber through the matching C* conversion, so
// that function's rounding and range rules apply.
int16_t DbValue::Int() const { return CInt(DbNumber(raw_)); }
int32_t DbValue::Lng() const { return CLng(DbNumber(raw_)); }
uint8_t DbValue::Byte() const { return CByte(DbNumber(raw_)); }
float DbValue::Sng() const { return CSng(DbNumber(raw_)); }
double DbValue::Dbl() const { return DbNumber(raw_); }
// Any nonzero number counts as true, so text "True" (-1) and the number 2 both give true.
bool DbValue::Bool() const { return DbNumber(raw_) != 0; }

