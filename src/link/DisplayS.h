#pragma once
// The cooling countdown "冷却倒计时(秒)": counts CoolingTime down second by
// second and closes itself at zero; its close box ends it early.
#include <QDialog>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/FormInstance.h"

class QLabel;

class DisplayS : public QDialog, public FormInstance<DisplayS> {
    Q_OBJECT
public:
    QLabel* Label1[1];
    VbTimer Timer1;

    void Form_Load();
    void Timer1_Timer();
    void Form_Unload();

    int16_t Remaining() const { return remaining_; }
    // Text of a count: three digits as they are, below 100 a blank and two digits.
    static QString CountText(int16_t n);

protected:
    void hideEvent(QHideEvent* e) override;

private:
    friend class FormInstance<DisplayS>;
    DisplayS();
    int16_t remaining_ = 0;
};
