// Vyrwork: the workstation program of the atomic fluorescence spectrometer.
#include <QApplication>
#include <QFont>

#include "platform/Clock.h"
#include "state/frmSplash.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vyrwork");

    // The forms name the Chinese system fonts; Noto CJK stands in for them.
    QFont::insertSubstitution("宋体", "Noto Serif CJK SC");
    QFont::insertSubstitution("黑体", "Noto Sans CJK SC");
    QFont::insertSubstitution("SimSun", "Noto Serif CJK SC");
    QFont::insertSubstitution("SimHei", "Noto Sans CJK SC");

    if (!frmSplash::Start())
        return 0; // refused: another copy runs or the screen is too small
    return app.exec();
}
