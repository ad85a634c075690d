// Pictures of the file commands as a person sees them, for a look by eye
// (not a test). Runs the real window with the real Qt dialogs against the
// instrument named by VYRWORK_COM1 (vyr-sim), in the program folder given:
//   filecommands_shots <program-folder> <out-dir> <scene> [answers at start...]
// scene "new": start, new file "pond", save as "pond-copy", quit.
// scene "untitled": start, quit with the untitled file current (Cancel to
// the save offer). Each message box and file dialog is saved as a picture
// and answered as listed; the title bar is saved after each step.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
int g_shot = 0;
QString g_out;
QStringList g_answers;  // "button text" for boxes, "file name" for dialogs

// The whole screen (window frames included when a window manager runs).
void Save(QWidget* w, const QString& what)
{
    const QString name = QString("%1/%2_%3.png").arg(g_out).arg(++g_shot, 2, 10, QChar('0')).arg(what);
    QScreen* s = w->screen();
    (s && w == w->window() && !w->isModal() ? s->grabWindow(0) : w->grab()).save(name);
    std::printf("%s  [%s]\n", qPrintable(name), qPrintable(w->window()->windowTitle()));
}

void AnswerModal()
{
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible() || g_answers.isEmpty()) return;
    if (auto* box = qobject_cast<QMessageBox*>(m)) {
        Save(box, "box");
        const QString want = g_answers.takeFirst();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == want) {
                b->click();
                return;
            }
    } else if (auto* fd = qobject_cast<QFileDialog*>(m)) {
        Save(fd, "dialog");
        const QString name = g_answers.takeFirst();
        if (name.isEmpty()) {
            fd->reject();
        } else {
            fd->selectFile(name);
            QTimer::singleShot(200, fd, [fd] { QMetaObject::invokeMethod(fd, "accept"); });
        }
    }
}
// Message boxes are the real Qt boxes; a file dialog takes the next answer
// as the name typed (an empty answer cancels).
class Handler : public PromptHandler {
public:
    explicit Handler(PromptHandler& qt) : qt_(qt) {}
    int MsgBox(const QString& t, int f, const QString& title) override { return qt_.MsgBox(t, f, title); }
    std::optional<QString> InputBox(const QString& p, const QString& t, const QString& d) override
    {
        return qt_.InputBox(p, t, d);
    }
    int ShowModalForm(QDialog& form, const QString& name) override { return qt_.ShowModalForm(form, name); }
    bool CommonDialogShow(CommonDialog& dlg, CommonDialogKind) override
    {
        const QString name = g_answers.isEmpty() ? QString() : g_answers.takeFirst();
        std::printf("file dialog \"%s\" answered \"%s\"\n", qPrintable(dlg.DialogTitle), qPrintable(name));
        if (name.isEmpty()) return false;
        dlg.FileName = name;
        return true;
    }

private:
    PromptHandler& qt_;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 4) return 2;
    SetAppPath(QString::fromLocal8Bit(argv[1]));
    g_out = QString::fromLocal8Bit(argv[2]);
    const QString scene = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(g_out);
    vm.InstrID = 1;
    vm.ChannelCount = 2;
    vm.CommReadLen = 3;
    frmMain& f = frmMain::Get();
    Handler handler(CurrentPromptHandler());
    SetPromptHandler(&handler);

    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &AnswerModal);
    answer.start(300);

    QTimer::singleShot(0, &app, [&] {
        const QString sample = AppPath() + "/Sample/";
        f.setWindowState(Qt::WindowNoState);
        f.resize(1024, 740);
        for (int i = 4; i < argc; ++i) g_answers << QString::fromLocal8Bit(argv[i]);
        f.show();  // the first activation
        WaitMs(1500);
        while (!g_answers.isEmpty()) WaitMs(100);
        WaitMs(300);
        Save(&f, "started");
        if (scene == "new") {
            g_answers = {"确定", sample + "pond"};
            f.CreateDataBase_Click();
            while (!g_answers.isEmpty()) WaitMs(100);
            WaitMs(300);
            Save(&f, "new");
            g_answers = {sample + "pond-copy.sam"};
            f.SaveElse_Click();
            WaitMs(300);
            Save(&f, "saved_as");
            g_answers = {"确定"};
        } else {
            g_answers = {"取消", "确定"};
        }
        f.close();  // ends the program after the exit question
    });
    QTimer::singleShot(30000, &app, [] { QApplication::exit(1); });
    return app.exec();
}
