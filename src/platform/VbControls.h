#pragma once
// Small window controls of the forms with the properties and events the
// program relies on: the tab control that owns the controls placed on its
// tabs, the up-down, text and list boxes with key-press events, the check box
// with its three values, the toolbar with numbered buttons, the status bar
// with numbered panels, clickable squares and the splitter strip.
// Positions and sizes are in twips (15 to a pixel).
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVector>
#include <QWidget>
#include <cstdint>

#include "platform/InputState.h"

// Geometry of a widget in twips, relative to its parent.
int LeftTw(const QWidget* w);
int TopTw(const QWidget* w);
int WidthTw(const QWidget* w);
int HeightTw(const QWidget* w);
void MoveTw(QWidget* w, int left, int top, int width, int height);
void MoveTw(QWidget* w, int left, int top);
void setLeftTw(QWidget* w, int left);
void setTopTw(QWidget* w, int top);
void setWidthTw(QWidget* w, int width);
void setHeightTw(QWidget* w, int height);


// Tab control. Each tab owns a page that covers the whole control (tab strip
// included, so positions on a tab count from the control's top-left corner as
// the original's did); a control placed on a page shows only while that tab is
// in front. Selecting a tab, by click or by setTab(), raises Click(previousTab)
// once per real change.
class SSTab : public QWidget {
    Q_OBJECT
public:
    explicit SSTab(QWidget* parent = nullptr);
    void setTabs(const QStringList& captions);
    void setTabFont(const QFont& f);
    int Tab() const { return current_; }
    void setTab(int index);
    int Tabs() const { return pages_.size(); }
    QWidget* Page(int index) const { return pages_.value(index); }
    QString TabCaption(int index) const;
    void setTabCaption(int index, const QString& t);
    bool TabVisible(int index) const;
    void setTabVisible(int index, bool on);
    bool TabEnabled(int index) const;
    void setTabEnabled(int index, bool on);
    int TabHeightTw() const;
    QTabBar* Bar() const { return bar_; }
signals:
    void Click(int previousTab);
protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
private:
    void onBarChanged(int index);
    void showPage(int index);
    QTabBar* bar_;
    QVector<QWidget*> pages_;
    int current_ = -1;
    bool filling_ = false;
};

// Up-down control: Min, Max, Value, Increment; Change on every real change of
// Value, UpClick/DownClick when an arrow is pressed (before the change).
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    int Min = 0;
    int Max = 10;
    int Increment = 1;
    bool Wrap = false;
    int Value() const { return value_; }
    void setValue(int v);  // held to Min..Max
    void setRange(int mn, int mx);
    // Presses an arrow as the operator does.
    void ClickUp();
    void ClickDown();
signals:
    void Change();
    void UpClick();
    void DownClick();
private:
    int value_ = 0;
    QToolButton* up_;
    QToolButton* down_;
};

// Text box: Change on text change, KeyPress(KeyAscii) before a typed
// character reaches the box (KeyAscii 0 drops it; 13 is Enter, 8 Backspace),
// LostFocus, MouseDown and DblClick.
class VbTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit VbTextBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    // Types one character through the key-press handling (tests, editors).
    void TypeKey(int keyAscii);
signals:
    void Change();
    void KeyPress(int16_t& KeyAscii);
    void LostFocus();
    void MouseDown(int Button, int Shift, float X, float Y);
    void DblClick();
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Combo box: Click when the selection changes (by the operator or from code),
// KeyPress, LostFocus. ListIndex -1 means no selection.
class VbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit VbComboBox(QWidget* parent = nullptr);
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int i) { setCurrentIndex(i); }
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
    void AddItem(const QString& t) { addItem(t); }
    void Clear() { clear(); }
    QString Text() const { return currentText(); }
    void setText(const QString& t);
    void TypeKey(int keyAscii);
signals:
    void Click();
    void KeyPress(int16_t& KeyAscii);
    void LostFocus();
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// Check box with the original's values 0 clear, 1 ticked, 2 grey. Giving it a
// new value (by click or code) raises Click once.
class VbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit VbCheckBox(const QString& caption = QString(), QWidget* parent = nullptr);
    int Value() const;
    void setValue(int v);
signals:
    void Click();
};

// Option button: Click when it becomes selected (by click or from code).
// Value() true when selected.
class VbOptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit VbOptionButton(const QString& caption = QString(), QWidget* parent = nullptr);
    bool Value() const { return isChecked(); }
    void setValue(bool on);
signals:
    void Click();
};

// A coloured square or strip that reports clicks and mouse events.
class ClickFrame : public QFrame {
    Q_OBJECT
public:
    explicit ClickFrame(QWidget* parent = nullptr);
    int32_t BackColor() const { return back_; }
    void setBackColor(int32_t bgr);
signals:
    void Click();
    void MouseDown(int Button, int Shift, float X, float Y);  // X, Y in twips
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    int32_t back_ = 0xFFFFFF;
};

// Toolbar with buttons numbered from 1. Separators carry no caption.
class VbToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit VbToolBar(QWidget* parent = nullptr);
    int ButtonCount() const { return buttons_.size() - 1; }
    QToolButton* Buttons(int index) const { return buttons_.value(index); }
    bool IsSeparator(int index) const;
    // Images come from the form's image list (numbers from 1).
    void setImageList(const QVector<QIcon>* images) { images_ = images; }
    void AddButton(const QString& key, const QString& caption, const QString& tip, int image);
    void AddSeparator();
    QString Caption(int index) const;
    void setCaption(int index, const QString& t);
    QString ToolTipText(int index) const;
    void setToolTipText(int index, const QString& t);
    int Image(int index) const;
    void setImage(int index, int image);
    // The button's own enabled state (what the program last set).
    bool ButtonEnabled(int index) const;
    void setButtonEnabled(int index, bool on);
    // Busy: every button but `keepLive` is out of use without losing its own
    // enabled state; the bar's whole state returns when busy ends.
    void setBusy(bool busy, int keepLive);
    bool Busy() const { return busy_; }
    bool ButtonVisible(int index) const;
    void setButtonVisible(int index, bool on);
    // Presses the button as the operator does (nothing when disabled).
    void Click(int index);
signals:
    void ButtonClick(int index);
private:
    QVector<QToolButton*> buttons_{nullptr};
    QVector<QAction*> actions_{nullptr};
    QVector<int> image_{0};
    QVector<bool> separator_{false};
    QVector<bool> enabled_{false};
    const QVector<QIcon>* images_ = nullptr;
    bool busy_ = false;
    int keepLive_ = 0;
    void applyEnabled(int index);
};

// Status bar with panels numbered from 1.
class VbStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit VbStatusBar(QWidget* parent = nullptr);
    void AddPanel(const QString& text, int minWidthTw, bool stretch = false);
    int PanelCount() const { return panels_.size() - 1; }
    QLabel* Panels(int index) const { return panels_.value(index); }
    QString PanelText(int index) const;
    void setPanelText(int index, const QString& t);
    // Left edge and width of a panel in twips, relative to the bar.
    int PanelLeftTw(int index) const;
    int PanelWidthTw(int index) const;
private:
    QVector<QLabel*> panels_{nullptr};
};
