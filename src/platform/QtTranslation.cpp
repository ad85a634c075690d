/*
 * Installs Qt's Chinese translation through a single tracked translator, so that installing again
 * replaces the previous translation instead of stacking another one.
 */
#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

QString QtTranslationsDir() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

namespace {
// QPointer becomes null when the translator is deleted, so calling RemoveQtTranslation twice does
// nothing.
QPointer<QTranslator> installed;
}

bool InstallQtTranslation(const QString& dir)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), dir)) {
        delete translator;
        return false;
    }
    // The old translation is removed only after the new file has loaded, so a failed load keeps
    // it.
    RemoveQtTranslation();
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

void RemoveQtTranslation()
{
    if (!installed) return;
    QCoreApplication::removeTranslator(installed);
    delete installed;
}
