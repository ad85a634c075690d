/*
 * Maps each Chinese font name the forms request, in both its Chinese and Latin spelling, to a Noto
 * CJK face through Qt's font substitution table.
 */
#include "platform/StandInFonts.h"

#include <QFont>

void InstallStandInFonts()
{
    const QString song = QStringLiteral("Noto Serif CJK SC");
    const QString hei = QStringLiteral("Noto Sans Mono CJK SC");
    for (const char* name : {"宋体", "SimSun"}) {
        // Clearing first leaves the Noto face as the only substitute, even if this runs twice.
        QFont::removeSubstitutions(QString::fromUtf8(name));
        QFont::insertSubstitution(QString::fromUtf8(name), song);
    }
    for (const char* name : {"黑体", "SimHei"}) {
        QFont::removeSubstitutions(QString::fromUtf8(name));
        QFont::insertSubstitution(QString::fromUtf8(name), hei);
    }
}
