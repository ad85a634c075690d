#pragma once
// The application object of the programs. Every event Qt delivers passes
// through its notify(): an error that escapes the handler of a click, a key,
// a timer or any other event is caught there, told to the operator and the
// program goes on; nothing between Qt's event delivery and main() would
// catch it otherwise, and the program would end without a word.
#include <QApplication>
#include <exception>
#include <functional>

class VyrApplication : public QApplication {
public:
    VyrApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Run after an escaped error has been caught and before it is told (the
    // program stops a run in progress here). One hook; a later call replaces
    // it, an empty function removes it.
    static void SetEscapedErrorHook(std::function<void()> hook);
    // How many escaped errors were caught since the program started.
    static int EscapedErrors();
};

// The operator's text for a failure: for a database error the file and
// whether it could not be found, read or written; otherwise the failure's
// own text.
QString DescribeFailure(const std::exception& e);
// Shows DescribeFailure(e) in a message box ("操作提示", exclamation, OK).
void ReportFailure(const std::exception& e);
