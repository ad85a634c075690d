// Kestrin: chooses the instrument model that Vyrwork drives.
#include "selector/frmKestrin.h"

#include "platform/Application.h"

int main(int argc, char** argv) {
    VyrApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kestrin"));
    frmKestrin& form = frmKestrin::Get();
    QObject::connect(&form, &QObject::destroyed, &app, &QCoreApplication::quit);
    form.show();
    return app.exec();
}
