/*
 * Start-up splash: Get creates the single form and runs Form_Load, which refuses a second running
 * copy or a primary screen narrower than 1024 pixels, then starts the five-second Timer1 and shows
 * the instrument model from the configuration row. Timer1_Timer unloads the splash, rereads the
 * configuration (falling back to defaults) and calls OpenMainWindow. Hold counts the methods
 * currently waiting in a box. While any is open, Unload only hides and marks the form, and the
 * timer's hand-over is parked in timerPending_. The outermost ~Hold then deletes the form or
 * replays the hand-over. instance_ is cleared at unload, so Loaded turns false at once.
 */
#include "state/frmSplash.h"

#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SingleInstance.h"
#include "platform/Values.h"
#include "state/InstrConfig.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kSplashWidthTwips = 7500;
constexpr int kSplashHeightTwips = 4500;
constexpr int kLabel2LeftTwips = 4035;
// Left edge of Label2 when lblCompanyProduct is hidden and the model text stands alone.
constexpr int kLabel2ShiftedLeftTwips = 2700;
// Narrowest accepted screen, in pixels.
constexpr int kMinScreenWidth = 1024;
} // namespace

frmSplash* frmSplash::instance_ = nullptr;
bool frmSplash::refused_ = false;
QString frmSplash::InstanceName = QStringLiteral("Vyrwork");
int frmSplash::ScreenWidthOverride = 0;
std::function<void()> frmSplash::OpenMainWindow = [] { frmMain::Get().showMaximized(); };  // opens maximized

frmSplash& frmSplash::Get()
{
    // instance_ is set before Form_Load so that a refusal's Unload can find and clear it, and so
    // that a Get from inside a box of the load returns this form instead of building a second one.
    if (!instance_) {
        frmSplash* f = new frmSplash;
        instance_ = f;
        f->Form_Load();
        return *f;
    }
    return *instance_;
}

bool frmSplash::Loaded()
{
    return instance_ != nullptr;
}

void frmSplash::Unload()
{
    if (!instance_)
        return;
    frmSplash* f = instance_;
    // Clearing first makes Loaded false, and makes a later Timer1_Timer (which checks instance_ !=
    // this) do nothing.
    instance_ = nullptr;
    f->Timer1->setEnabled(false);
    f->timerPending_ = false;
    f->hide();
    // A live Hold means a method of this form is still waiting in a box, so deletion is left to
    // ~Hold.
    if (f->holds_ > 0)
        f->unloadPending_ = true;
    else
        f->deleteLater();
}

bool frmSplash::StartRefused()
{
    return refused_;
}

bool frmSplash::Start()
{
    Get();
    if (refused_)
        return false;
    if (frmSplash* f = instance_) {
        // Showing may run pending events: the clock hands over only after it.
        Hold hold(f);
        f->show();
    }
    return true;
}

frmSplash::Hold::Hold(frmSplash* f) : f_(f)
{
    ++f_->holds_;
}

frmSplash::Hold::~Hold()
{
    // Only the outermost Hold acts, when the count returns to zero.
    if (--f_->holds_ > 0)
        return;
    // A pending unload wins; Unload already cleared timerPending_, so no hand-over follows it.
    if (f_->unloadPending_) {
        f_->deleteLater();
    } else if (f_->timerPending_) {
        // The clock ran out while a box of the load was open: hand over now,
        // from the event loop, as if the box had been answered at once.
        f_->timerPending_ = false;
        frmSplash* f = f_;
        // The form is the context object, so the queued call is dropped if the form is deleted
        // first.
        QTimer::singleShot(0, f, [f] { f->Timer1_Timer(); });
    }
}

frmSplash::frmSplash()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(TwipsToPixels(kSplashWidthTwips), TwipsToPixels(kSplashHeightTwips));

    Picture1 = new QFrame(this);
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setGeometry(0, 0, width(), height());
    Picture1->setStyleSheet("QFrame { background: #1f3f7f; } QLabel { color: white; }");

    QFont big("黑体");
    big.setPixelSize(26);
    big.setBold(true);
    lblCompanyProduct = new QLabel("Vyrwork-", Picture1);
    lblCompanyProduct->setFont(big);
    // Ends at 900 + 3100 = 4000 twips, just left of Label2 at 4035, so "Vyrwork-" and the model
    // read as one name.
    lblCompanyProduct->setGeometry(TwipsToPixels(900), TwipsToPixels(1200), TwipsToPixels(3100), 40);
    lblCompanyProduct->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label2 = new QLabel(Picture1);
    Label2->setFont(big);
    Label2->setGeometry(TwipsToPixels(kLabel2LeftTwips), TwipsToPixels(1200), TwipsToPixels(3300), 40);

    QFont text("宋体");
    text.setPixelSize(18);
    lblProductName = new QLabel("原子荧光光度计操作软件", Picture1);
    lblProductName->setFont(text);
    lblProductName->setAlignment(Qt::AlignCenter);
    lblProductName->setGeometry(0, TwipsToPixels(2300), width(), 30);

    lblVersion = new QLabel("Ver.7.62", Picture1);
    lblVersion->setAlignment(Qt::AlignRight);
    lblVersion->setGeometry(0, TwipsToPixels(3700), width() - TwipsToPixels(400), 24);

    Timer1 = new VbTimer(this);
    Timer1->setEnabled(false);
    // The timer stays disabled until Form_Load's checks pass.
    Timer1->setInterval(5000);
    connect(Timer1, &VbTimer::Timer, this, [this] { Timer1_Timer(); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

int frmSplash::Label2Left() const
{
    return PixelsToTwips(Label2->x());
}

void frmSplash::PlaceLabel2(int leftTwips)
{
    Label2->move(TwipsToPixels(leftTwips), Label2->y());
}

bool frmSplash::ReadInstrPara()
{
    if (LoadInstrConfigRow())
        return true;
    MsgBox("仪器配置文件错误,已不能使用。请与厂家联系！", vbExclamation, "操作提示");
    return false;
}

void frmSplash::Form_Load()
{
    // Held for the whole load: the boxes below may let the timer fire or an Unload run, and both
    // wait until the load returns.
    Hold hold(this);
    Timer1->setEnabled(false);
    // Reset on every load, so StartRefused reports only the latest attempt.
    refused_ = false;

    if (!AcquireSingleInstance(InstanceName)) {
        MsgBox("软件已经打开！若要重新进入，请先关闭软件！", vbOKOnly | vbExclamation, "提示");
        refused_ = true;
        Unload();
        return;
    }

    // A positive override replaces the real width. With no primary screen the width is 0, which
    // fails the check.
    int screenWidth = ScreenWidthOverride;
    if (screenWidth <= 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        screenWidth = screen ? screen->geometry().width() : 0;
    }
    if (screenWidth < kMinScreenWidth) {
        MsgBox("请先将计算机的分辨率调整到 1024 X 768 ！", vbExclamation, "操作提示");
        refused_ = true;
        Unload();
        return;
    }

    // Enabled before ReadInstrPara's possible box, so the five seconds can run out while it is
    // open; Timer1_Timer then sees holds_ > 0 and only sets timerPending_.
    Timer1->setEnabled(true);

    if (ReadInstrPara()) {
        // InstrID 10 to 14, except types M368 and M416, shows the model alone: the company label
        // is hidden and Label2 moves to 2700 twips. InstrID 15, or 12 with type M368, keeps both
        // labels, with Label2 at 4035.
        const bool ownLabel = vm.InstrID >= 10 && vm.InstrID <= 14 && vm.InstrType != "M368"
            && vm.InstrType != "M416";
        lblCompanyProduct->setVisible(!ownLabel);
        PlaceLabel2(ownLabel ? kLabel2ShiftedLeftTwips : kLabel2LeftTwips);
        Label2->setText(vm.InstrType);
    } else {
        Label2->setText(QString());
        MsgBox("仪器配置文件出错！");
    }
}

void frmSplash::Timer1_Timer()
{
    Timer1->setEnabled(false);
    if (instance_ != this)
        return;  // unloaded meanwhile: nothing to hand over
    if (holds_ > 0) {
        // A box of the load is still open: hand over when it is answered.
        timerPending_ = true;
        return;
    }
    // Keeps the form alive through Unload while ReadInstrPara below may still show its box.
    Hold hold(this);
    Unload();

    if (!ReadInstrPara()) {
        // If the configuration cannot be read, defaults of two channels, InstrID 2 and read length
        // 3 let the main window still start.
        vm.InstrID = 2;
        vm.ChannelCount = 2;
        vm.CommReadLen = 3;
    }

    // An empty OpenMainWindow makes the splash just close.
    if (OpenMainWindow)
        OpenMainWindow();
}
