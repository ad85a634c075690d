// Kestrin: chooses the instrument model that Vyrwork drives.
#include "selector/frmKestrin.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kestrin"));
    frmKestrin& form = frmKestrin::Get();
    QObject::connect(&form, &QObject::destroyed, &app, &QCoreApplication::quit);
    form.show();
    return app.exec();
}
