#pragma once
// The start-up window: refuses a second copy and a small screen, reads the
// instrument configuration, shows the model and after five seconds hands
// over to the main window.
#include <QWidget>
#include <functional>

class QLabel;
class QFrame;
class VbTimer;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    static frmSplash& Get();    // created and loaded at first use
    static bool Loaded();
    // Hides the splash at once; it is freed once its own waits (the boxes of
    // its load and of its clock) have returned, never under their feet.
    static void Unload();
    // Loads and shows the splash at program start; false when the start was
    // refused (a second copy, a small screen) and the program is to end.
    static bool Start();
    // The last load refused the start.
    static bool StartRefused();

    QFrame* Picture1 = nullptr;
    QLabel* lblCompanyProduct = nullptr;  // "Vyrwork-"
    QLabel* Label2 = nullptr;             // model text
    QLabel* lblProductName = nullptr;     // "原子荧光光度计操作软件"
    QLabel* lblVersion = nullptr;         // "Ver.7.62"
    VbTimer* Timer1 = nullptr;            // 5000 ms

    // Reads the configuration row; false after the failure message.
    bool ReadInstrPara();
    void Form_Load();
    void Timer1_Timer();

    // Left edge of Label2, twips.
    int Label2Left() const;

    // Name under which a running copy is recognised.
    static QString InstanceName;
    // Screen width used by the size check, pixels; 0 = the real primary screen.
    static int ScreenWidthOverride;
    // Opens the main window when the splash closes; frmMain by default.
    static std::function<void()> OpenMainWindow;

private:
    frmSplash();
    void PlaceLabel2(int leftTwips);
    // Held while the splash waits in a box of its own: the clock's hand-over
    // waits for it, and an unload frees the form only when the last one ends.
    class Hold {
    public:
        explicit Hold(frmSplash* f);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        frmSplash* f_;
    };
    int holds_ = 0;
    bool unloadPending_ = false;
    bool timerPending_ = false;
    static frmSplash* instance_;
    static bool refused_;
};
