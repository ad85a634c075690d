#pragma once
// A grid hidden while many of its cells are rewritten, so that it is drawn
// once at the end; it is shown again however the work ends.
#include <QWidget>

class HiddenWhileWorking {
public:
    explicit HiddenWhileWorking(QWidget* widget) : w_(widget), wasHidden_(widget->isHidden()) { w_->setVisible(false); }
    ~HiddenWhileWorking() { w_->setVisible(!wasHidden_); }
    HiddenWhileWorking(const HiddenWhileWorking&) = delete;
    HiddenWhileWorking& operator=(const HiddenWhileWorking&) = delete;

private:
    QWidget* w_;
    bool wasHidden_;
};
