// Vyrwork: the workstation program of the atomic fluorescence spectrometer.
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/QtTranslation.h"
#include "platform/StandInFonts.h"
#include "state/frmSplash.h"

int main(int argc, char** argv)
{
    VyrApplication app(argc, argv);
    QApplication::setApplicationName("Vyrwork");

    // The forms name the Chinese system fonts; Noto CJK stands in for them.
    InstallStandInFonts();
    // Qt's own dialogs and buttons in Chinese; without the translation they
    // stay English and the program runs all the same.
    InstallQtTranslation();

    if (!frmSplash::Start())
        return 0; // refused: another copy runs or the screen is too small
    return app.exec();
}
