/*
 * Holds the busy and measuring flags and applies them to the main window's widgets, which it
 * reaches through frmMain::Get. SetBusy sets the wait cursor and enables or disables the menu bar,
 * central widget and status bar as one unit. SetLinkState records whether a run holds the lock. It
 * then sets the menus, toolbar buttons, command buttons and the port status panel for online,
 * measuring or offline.
 */
#include "state/Locks.h"

#include <QApplication>
#include <QMenuBar>

#include "platform/Files.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

bool g_busy = false;
bool g_measuring = false;
// The emergency stop stays usable under the busy lock.
constexpr int kEmergencyStopButton = 13;

} // namespace

bool IsBusy() { return g_busy; }
bool IsMeasuring() { return g_measuring; }

void SetBusy(uint8_t Busy)
{
    frmMain& f = frmMain::Get();
    const bool on = Busy == 1;
    // Switching the override cursor only on a real change keeps setOverrideCursor and
    // restoreOverrideCursor paired, so two SetBusy(1) calls in a row push one cursor, not two.
    if (on != g_busy) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    g_busy = on;
    if (on) {
        f.tbToolBar->setCursor(Qt::WaitCursor);
    } else {
        f.tbToolBar->setCursor(Qt::ArrowCursor);
    }
    // The toolbar gets the emergency stop's index so that this one button stays usable under the
    // lock.
    f.tbToolBar->setBusy(on, kEmergencyStopButton);
    f.menuBar()->setEnabled(!on);
    f.centralWidget()->setEnabled(!on);
    f.StatusBar1->setEnabled(!on);
}

void SetLinkState(uint8_t State)
{
    // Values above luOffline return before the measuring flag or any widget changes.
    if (State > luOffline) return;
    frmMain& f = frmMain::Get();
    const bool measuring = State == luMeasuring;
    g_measuring = measuring;
    const bool online = State == luOnline;

    for (QWidget* w : {static_cast<QWidget*>(f.SSTab1), f.Picture1}) {
        w->setCursor(measuring ? Qt::WaitCursor : Qt::ArrowCursor);
        w->setEnabled(!measuring);
    }
    // A menu's own enabled state (its title follows it) survives the busy lock,
    // which disables the menu bar as a whole.
    for (QMenu* m : {f.munFile, f.menuInstrument, f.munView, f.Help}) m->setEnabled(!measuring);
    f.munExec->setEnabled(online);
    if (!measuring) f.menuSelfTest->setEnabled(online);

    // Toolbar buttons are numbered from 1. While measuring only 13 and 14 are enabled, online
    // every button but those two, and offline buttons 1..6 and 21.
    for (int i = 1; i <= f.tbToolBar->ButtonCount(); ++i) {
        bool en;
        if (measuring)
            en = i == 13 || i == 14;
        else if (online)
            en = i != 13 && i != 14;
        else
            en = (i >= 1 && i <= 6) || i == 21;
        f.tbToolBar->setButtonEnabled(i, en);
    }

    for (QPushButton* b : {f.btMeasure[0], f.btMeasure[1], f.btRC, f.btReturn, f.btTestAll}) b->setEnabled(online);
    f.btSample->setEnabled(!measuring);
    if (online) f.cmdCondition->setEnabled(true);
    if (!measuring) {
        f.CmdSelfTest->setEnabled(online);
        f.cmdReElement->setEnabled(online);
        for (int i = 0; i < 7; ++i) {
            f.Text8[i]->setEnabled(online);
            f.UpDown4[i]->setEnabled(online);
        }
    }
    // Going offline switches off every channel, at most four.
    if (State == luOffline)
        for (int i = 0; i < vm.ChannelCount && i < 4; ++i) vm.ChannelOn[i] = 0;

    // For example, online on port 3 the panel reads "YES-COM3".
    f.StatusBar1->setPanelText(2, QString(online ? "YES-COM" : "NO-COM") + QString::number(vm.ComPort));
}

bool PathExists(const QString& Path)
{
    return !Path.isEmpty() && FileExists(Path);
}
