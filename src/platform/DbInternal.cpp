// Field types, value conversions and statements of the database layer.
#include "platform/DbInternal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace vyrdb {

// Steps to completion and discards any rows. Step reports errors through Database::fail, which
// throws.
void Exec(const Database& db, const QString& sql) {
    Stmt s(db, sql);
    while (s.Step()) {}
}

// Prefix tests run in order, so the order decides the type. "FLOAT4" is a Single because it is
// tested before "FLOAT", "LONGTEXT" skips Long and ends as Memo, and a plain "INTEGER" is Long
// only as a primary key. For example, "VARCHAR(50)" gives Text with maxLen 50, while "TEXT" gives
// Memo.
DbType TypeOf(const QString& declared, bool pk, int& maxLen) {
    const QString t = declared.trimmed().toUpper();
    maxLen = 0;
    if (pk && t == QLatin1String("INTEGER")) return DbType::Long;
    auto has = [&](const char* w) { return t.startsWith(QLatin1String(w)); };
    if (has("BYTE") || has("TINYINT")) return DbType::Byte;
    if (has("SHORT") || has("SMALLINT") || t == QLatin1String("INTEGER") || t == QLatin1String("INT")) return DbType::Integer;
    if (has("LONG") && !has("LONGTEXT")) return DbType::Long;
    if (has("COUNTER") || has("AUTOINCREMENT") || has("BIGINT")) return DbType::Long;
    if (has("SINGLE") || has("REAL") || has("FLOAT4")) return DbType::Single;
    if (has("NUMERIC") || has("DECIMAL")) return DbType::Number;
    if (has("DOUBLE") || has("FLOAT")) return DbType::Double;
    if (has("BIT") || has("BOOL") || has("YESNO")) return DbType::Boolean;
    if (has("DATETIME") || t == QLatin1String("DATE") || t == QLatin1String("TIME")) return DbType::Date;
    if (has("TEXT") || has("VARCHAR") || has("CHAR") || has("NVARCHAR")) {
        const int open = t.indexOf(u'('), close = t.indexOf(u')');
        if (open > 0 && close > open) {
            // A length that is not a number reads as 0, which means no limit.
            maxLen = t.mid(open + 1, close - open - 1).trimmed().toInt();
            return DbType::Text;
        }
        return DbType::Memo;
    }
    return DbType::Memo;
}

// Default values of the schema: simple literals only.
QVariant ParseDefault(const QVariant& raw) {
    if (raw.isNull()) return QVariant();
    QString s = raw.toString().trimmed();
    while (s.startsWith(u'(') && s.endsWith(u')')) s = s.mid(1, s.size() - 2).trimmed();
    if (s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QVariant();
    // A quoted literal loses its quotes and has doubled quotes undone, so 'it''s' becomes it's.
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\'')) {
        QString v = s.mid(1, s.size() - 2);
        v.replace(QLatin1String("''"), QLatin1String("'"));
        return v;
    }
    bool ok = false;
    // Integer is tried before double, so "5" stays integral and "2.5" becomes a double. Anything
    // else, such as a function call, gives no default (Null).
    const qint64 i = s.toLongLong(&ok);
    if (ok) return QVariant(i);
    const double d = s.toDouble(&ok);
    if (ok) return QVariant(d);
    return QVariant();
}

bool IsNumberVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::Short: case QMetaType::UChar: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::UShort: case QMetaType::SChar: case QMetaType::Char: case QMetaType::Bool:
        return true;
    default: return false;
    }
}

double NumberOf(const QVariant& v) {
    // True counts as -1 and False as 0. Text must pass IsNumeric, and blobs or non-numeric text
    // throw 3421.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    if (IsNumberVariant(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QByteArray) throw DbError(dbeConversion);
    const QString s = v.toString();
    if (!IsNumeric(s)) throw DbError(dbeConversion);
    return CDblText(s);
}

QString TextOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Float: return SingleText(v.toFloat());
    case QMetaType::Double: return DoubleText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Date values are written in the same text form in which Date fields are stored.
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
    }
}

// A value as stored in a field of the given type.
QVariant Convert(const QVariant& v, DbType type, int maxLen) {
    // An invalid or null QVariant becomes Null before any conversion, so Null never throws here.
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (type) {
    // Non-numeric input fails in NumberOf with 3421 before the range conversion runs.
    case DbType::Byte: return QVariant(qint64(CByte(NumberOf(v))));
    case DbType::Integer: return QVariant(qint64(CInt(NumberOf(v))));
    case DbType::Long: return QVariant(qint64(CLng(NumberOf(v))));
    case DbType::Single: return QVariant(double(CSng(NumberOf(v))));
    case DbType::Double: return QVariant(NumberOf(v));
    case DbType::Number: {
        // an integer stays an integer (16-bit as the original's Variant held it), a real a double
        const double d = NumberOf(v);
        // Whether a value is integral depends on its source. Text counts as integral without '.'
        // or 'e', and other values count unless they are floating types. For example, "42" gives
        // qint64 42, "42.0" gives the double 42, and "1e3" gives 1000.0.
        const bool integral = v.typeId() == QMetaType::QString ? !v.toString().contains(u'.') && !v.toString().contains(u'e', Qt::CaseInsensitive)
                                                               : (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float);
        if (integral && d == std::trunc(d) && std::fabs(d) <= 2147483647.0) return QVariant(qint64(d));
        return QVariant(d);
    }
    // Stored as -1 or 0, whatever the non-zero input was.
    case DbType::Boolean: return QVariant(qint64(NumberOf(v) != 0 ? -1 : 0));
    case DbType::Date:
        // Text is stored as given. Other values, such as QDateTime, are formatted by TextOf.
        if (v.typeId() == QMetaType::QString) return v;
        return QVariant(TextOf(v));
    case DbType::Text: {
        const QString s = TextOf(v);
        // Length is counted in QString units. With maxLen 3, "abcd" throws 3163.
        if (maxLen > 0 && s.size() > maxLen) throw DbError(dbeFieldTooSmall);
        return QVariant(s);
    }
    case DbType::Memo: return QVariant(TextOf(v));
    }
    // Reached only by a type value outside the enum.
    return v;
}

}  // namespace vyrdb
