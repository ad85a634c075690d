/*
 * A modal dialog that counts vm.CoolingTime down once a second in a large centred label. At zero
 * it unloads itself. Form_Load copies the count and enables Timer1 only for a positive value. A
 * zero or negative count unloads the dialog on the next event-loop pass. Hiding the dialog by any
 * route disables Timer1, so no tick arrives after it closes.
 */
#include "link/DisplayS.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "link/MercuryTrap.h"
#include "platform/Canvas.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"

DisplayS::DisplayS() {
    setWindowTitle(QStringLiteral("冷却倒计时(秒)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Label1[0] = new QLabel(QStringLiteral("120"), this);
    Label1[0]->setFont(Canvas::MakeFont(QStringLiteral("宋体"), 42, true));
    Label1[0]->setStyleSheet(QStringLiteral("color: #0000ff;"));
    Label1[0]->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 16, 40, 16);
    layout->addWidget(Label1[0]);
    Timer1.setEnabled(false);
    connect(&Timer1, &VbTimer::Timer, this, [this] { Timer1_Timer(); });
    setFixedSize(260, 120);
}

QString DisplayS::CountText(int16_t n) {
    if (n >= 100) return QString::number(n);
    // For example, 120 gives "120" and 7 gives " 07", so the label keeps three characters from 100
    // down.
    return QStringLiteral(" ") + Format(n, QStringLiteral("00"));
}

void DisplayS::Form_Load() {
    Timer1.setInterval(1000);
    remaining_ = vm.CoolingTime;
    Label1[0]->setText(CountText(remaining_));
    if (remaining_ <= 0) {
        // Nothing to count: the window closes as soon as it is up.
        QTimer::singleShot(0, this, [] { Unload(); });
        return;
    }
    Timer1.setEnabled(true);
}

void DisplayS::Timer1_Timer() {
    // Ticks start only from a positive count, and each one takes away exactly 1, so the count
    // lands on 0 and stops there.
    remaining_ = static_cast<int16_t>(remaining_ - 1);
    Label1[0]->setText(CountText(remaining_));
    if (remaining_ == 0) {
        Form_Unload();
        Unload();
    }
}

void DisplayS::Form_Unload() { Timer1.setEnabled(false); }

void DisplayS::hideEvent(QHideEvent* e) {
    // Closed by its close box or by the count: the timer stops with the window.
    Form_Unload();
    QDialog::hideEvent(e);
}

void ShowCoolingCountdown() { DisplayS::ShowModal(); }
