// Shared main of every test program: one QApplication on the offscreen platform.
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "support/PromptScript.h"
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    VyrApplication app(argc, argv);   // as the program: an escaped error is told, not fatal
    ::testing::InitGoogleTest(&argc, argv);
    InstallStrictPrompts();   // a prompt without a script fails, never hangs
    // No test reaches a real printer: the system shows none (PDF output and
    // the recording canvas still work).
    PrinterCanvas::OverrideSystemPrinters(QStringList{});
    return RUN_ALL_TESTS();
}
