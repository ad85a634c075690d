// Vyrwork: the workstation program of the atomic fluorescence spectrometer.
#include <QApplication>

#include "platform/Clock.h"
#include "platform/StandInFonts.h"
#include "state/frmSplash.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vyrwork");

    // The forms name the Chinese system fonts; Noto CJK stands in for them.
    InstallStandInFonts();

    if (!frmSplash::Start())
        return 0; // refused: another copy runs or the screen is too small
    return app.exec();
}
