/*
 * Implements twip geometry helpers and the VB-style controls declared beside them. Setters store
 * the twip value as a dynamic property and place the widget at the rounded pixel. The getters
 * return that property only while it still rounds to the widget's current pixels, so pixel changes
 * made elsewhere win. Key presses are turned into a KeyAscii code by KeyAsciiOf and passed by
 * reference to KeyPress handlers, which may change or drop it. The toolbar and status bar keep
 * slot 0 empty so their entries number from 1, and the tab control keeps one page per tab and
 * reports real tab changes through Click.
 */
#include "platform/VbControls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/Values.h"

// ------------------------------------------------------------------ geometry

// Positions are kept in twips beside the widget's pixels, so that a value
// set in twips reads back exactly while the pixels still agree with it.
namespace {

int Get(const QWidget* w, const char* name, int px)
{
    const QVariant v = w->property(name);
    // A stale value is replaced: with twLeft 100 (7 px) while x() is now 10, the stored twips no
    // longer match, so 150 twips are derived from the pixels.
    if (v.isValid() && TwipsToPixels(v.toInt()) == px) return v.toInt();
    return PixelsToTwips(px);
}

} // namespace

int LeftTw(const QWidget* w) { return Get(w, "twLeft", w->x()); }
int TopTw(const QWidget* w) { return Get(w, "twTop", w->y()); }
int WidthTw(const QWidget* w) { return Get(w, "twWidth", w->width()); }
int HeightTw(const QWidget* w) { return Get(w, "twHeight", w->height()); }

void MoveTw(QWidget* w, int left, int top, int width, int height)
{
    // Negative sizes are clamped to 0 before being stored, so a width set to -50 reads back as 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The properties are stored before setGeometry, so a move or resize handler that reads the
    // twips back already finds the new values.
    w->setProperty("twLeft", left);
    w->setProperty("twTop", top);
    w->setProperty("twWidth", width);
    w->setProperty("twHeight", height);
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void MoveTw(QWidget* w, int left, int top)
{
    w->setProperty("twLeft", left);
    w->setProperty("twTop", top);
    // Only the position changes; the stored width and height twips stay as they were.
    w->move(TwipsToPixels(left), TwipsToPixels(top));
}

void setLeftTw(QWidget* w, int left)
{
    w->setProperty("twLeft", left);
    // The other coordinate keeps its current pixel value and its stored twips.
    w->move(TwipsToPixels(left), w->y());
}

void setTopTw(QWidget* w, int top)
{
    w->setProperty("twTop", top);
    w->move(w->x(), TwipsToPixels(top));
}

void setWidthTw(QWidget* w, int width)
{
    width = std::max(width, 0);
    w->setProperty("twWidth", width);
    w->resize(TwipsToPixels(width), w->height());
}

void setHeightTw(QWidget* w, int height)
{
    height = std::max(height, 0);
    w->setProperty("twHeight", height);
    w->resize(w->width(), TwipsToPixels(height));
}

namespace {

// The character code a key press carries, as the original's KeyAscii
// (0 for keys that type nothing).
int KeyAsciiOf(const QKeyEvent* e)
{
    // These keys get their control codes whatever text the event carries.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString t = e->text();
    // Keys that type nothing, such as arrows, function keys and bare modifiers, have empty text
    // and give 0; callers pass those keys straight to the base widget.
    if (t.isEmpty()) return 0;
    // Only the first UTF-16 unit is used, so a character outside the BMP gives its high surrogate.
    return t.at(0).unicode();
}

} // namespace

// ---------------------------------------------------------------------- SSTab

SSTab::SSTab(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this))
{
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, &SSTab::onBarChanged);
}

void SSTab::setTabs(const QStringList& captions)
{
    // filling_ mutes onBarChanged: addTab on an empty bar makes the first tab current, which would
    // otherwise show a page and raise Click while pages are still being added.
    filling_ = true;
    for (const QString& c : captions) {
        auto* page = new QWidget(this);
        // Each page covers the whole control, tab strip included, so the strip must be raised
        // above the pages afterwards.
        page->setGeometry(rect());
        page->hide();
        pages_.push_back(page);
        bar_->addTab(c);
    }
    filling_ = false;
    bar_->raise();
    // showPage sets current_ directly, so no Click is raised for the first tab.
    showPage(bar_->currentIndex());
}

void SSTab::setTabFont(const QFont& f)
{
    bar_->setFont(f);
    bar_->setStyleSheet("QTabBar::tab { padding: 2px 12px; }");
    // The bar sits in no layout, so it is resized to its size hint by hand after every font or tab
    // change.
    bar_->resize(bar_->sizeHint().width(), bar_->sizeHint().height());
}

QString SSTab::TabCaption(int index) const { return bar_->tabText(index); }
void SSTab::setTabCaption(int index, const QString& t) { bar_->setTabText(index, t); }
bool SSTab::TabVisible(int index) const { return bar_->isTabVisible(index); }
bool SSTab::TabEnabled(int index) const { return bar_->isTabEnabled(index); }
void SSTab::setTabEnabled(int index, bool on) { bar_->setTabEnabled(index, on); }
int SSTab::TabHeightTw() const { return PixelsToTwips(bar_->sizeHint().height()); }

namespace {
// Counts the changes the strip reported: a handler that sets another tab
// while the strip reports a change must not look like a refused tab.
unsigned g_barChanges = 0;
} // namespace

void SSTab::setTab(int index)
{
    // Out-of-range indices, and the tab already in front, change nothing and raise no Click.
    if (index < 0 || index >= pages_.size() || index == current_) return;
    // If setCurrentIndex causes a change, onBarChanged has already shown the page, raised Click
    // and moved the counter. If the counter has not moved and the strip still shows another index,
    // the strip refused the tab (a hidden one), so the page is shown and Click raised here.
    // Comparing counters, rather than only currentIndex, keeps a Click handler that switched to a
    // third tab from being taken for a refusal.
    const unsigned changes = g_barChanges;
    bar_->setCurrentIndex(index);
    if (g_barChanges == changes && bar_->currentIndex() != index) {
        // The strip refuses hidden tabs; the page is brought up all the same.
        const int previous = current_;
        showPage(index);
        emit Click(previous);
    }
}

void SSTab::setTabVisible(int index, bool on)
{
    if (index < 0 || index >= pages_.size()) return;
    // Hiding or showing a tab never changes the tab in front.
    const int keep = current_;
    // Hiding the front tab makes the bar pick another current tab. filling_ keeps that from
    // showing a page or raising Click, and the previous tab is put back while it is still visible.
    // When the hidden tab is the front one, the bar's index moves, but current_ and the shown page
    // stay.
    filling_ = true;
    bar_->setTabVisible(index, on);
    if (keep >= 0 && bar_->currentIndex() != keep && bar_->isTabVisible(keep)) bar_->setCurrentIndex(keep);
    filling_ = false;
    bar_->resize(bar_->sizeHint());
}

void SSTab::onBarChanged(int index)
{
    if (filling_) return;
    // Every change the strip reports moves the counter, even one that raises no Click, which is
    // what setTab relies on.
    ++g_barChanges;
    const int previous = current_;
    showPage(index);
    // An index of -1, reported when the bar has no current tab, hides every page but raises
    // nothing.
    if (previous != index && index >= 0) emit Click(previous);
}

void SSTab::showPage(int index)
{
    current_ = index;
    // Only the matching page is visible; an index of -1 hides them all.
    for (int i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(i == index);
    bar_->raise();
}

void SSTab::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Pages follow the control's whole size, so positions on a page keep counting from the
    // control's corner.
    for (auto* p : pages_) p->setGeometry(rect());
    bar_->resize(bar_->sizeHint());
}

void SSTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The frame starts one pixel above the strip's bottom, so its top edge runs under the tabs.
    const int top = bar_->sizeHint().height() - 1;
    QRect r = rect().adjusted(0, top, -1, -1);
    p.fillRect(r, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r);
}

// --------------------------------------------------------------------- UpDown

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (auto* b : {up_, down_}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // While an arrow is held, auto-repeat emits clicked over and over, and each repeat steps
        // the value.
        b->setAutoRepeat(true);
        // Pressing an arrow leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::ClickUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::ClickDown);
}

void UpDown::setRange(int mn, int mx)
{
    Min = mn;
    Max = mx;
    // The value always lies in the range (no change event for this).
    value_ = std::clamp(value_, std::min(mn, mx), std::max(mn, mx));
}

void UpDown::setValue(int v)
{
    const int lo = std::min(Min, Max), hi = std::max(Min, Max);
    v = std::clamp(v, lo, hi);
    // Change is raised only when the clamped value differs: setting 15 with Max 10 while already
    // at 10 raises nothing.
    if (v == value_) return;
    value_ = v;
    emit Change();
}

void UpDown::ClickUp()
{
    // A disabled control ignores presses from code as well as from the operator.
    if (!isEnabled()) return;
    // The position moves first; the click event sees the new value.
    int v = value_ + Increment;
    // Past the top, Wrap jumps to the lower bound; without it the value stays at the top. With Min
    // 0, Max 10, Increment 3 and a value of 9, this gives 10 without Wrap and 0 with it.
    if (v > std::max(Min, Max)) v = Wrap ? std::min(Min, Max) : std::max(Min, Max);
    setValue(v);
    // UpClick is raised even when the value was already at the bound and nothing changed.
    emit UpClick();
}

void UpDown::ClickDown()
{
    if (!isEnabled()) return;
    int v = value_ - Increment;
    if (v < std::min(Min, Max)) v = Wrap ? std::max(Min, Max) : std::min(Min, Max);
    setValue(v);
    emit DownClick();
}

// ------------------------------------------------------------------ VbTextBox

VbTextBox::VbTextBox(QWidget* parent) : QLineEdit(parent)
{
    // textChanged fires for text set from code as well as for typing, so Change does too.
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

void VbTextBox::TypeKey(int keyAscii)
{
    // KeyAscii is 16 bits wide; handlers receive it by reference through KeyPress and may rewrite
    // it.
    int16_t k = static_cast<int16_t>(keyAscii);
    emit KeyPress(k);
    // 0 drops the key and 8 deletes backwards. Other codes below 32, such as 13 for Enter, are
    // swallowed, and any other code is inserted as that character.
    if (k == 0) return;
    if (k == 8) {
        backspace();
    } else if (k >= 32) {
        insert(QString(QChar(k)));
    }
}

void VbTextBox::keyPressEvent(QKeyEvent* e)
{
    const int code = KeyAsciiOf(e);
    if (code == 0) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    int16_t k = static_cast<int16_t>(code);
    emit KeyPress(k);
    if (k == 0) return;  // dropped by the handler
    // An unchanged code lets the line edit handle the event itself, keeping its own behaviour for
    // the key (such as Enter's returnPressed). A rewritten code is applied by hand, as in TypeKey.
    if (k == code) {
        QLineEdit::keyPressEvent(e);
    } else if (k == 8) {
        backspace();
    } else if (k >= 32) {
        insert(QString(QChar(k)));
    }
}

void VbTextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    emit LostFocus();
}

void VbTextBox::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // The button just pressed is joined with any already held before being passed to VbButton. The
    // position is truncated to whole pixels, then converted to twips.
    emit MouseDown(VbButton(e->buttons() | e->button()), VbShift(e->modifiers()),
                   float(PixelsToTwips(int(e->position().x()))),
                   float(PixelsToTwips(int(e->position().y()))));
}

void VbTextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    emit DblClick();
}

// ----------------------------------------------------------------- VbComboBox

VbComboBox::VbComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A change to index -1, as when the list is cleared, raises no Click.
        if (i >= 0) emit Click();
    });
}

void VbComboBox::setText(const QString& t)
{
    // An exact match in the list is selected, and that raises Click through the index change.
    const int i = findText(t);
    if (i >= 0) {
        setCurrentIndex(i);
    } else if (isEditable()) {
        setEditText(t);
    } else {
        // A text outside the list: show it as the only current text.
        QSignalBlocker b(this);
        setEditable(true);
        setEditText(t);
    }
}

void VbComboBox::TypeKey(int keyAscii)
{
    int16_t k = static_cast<int16_t>(keyAscii);
    // Only raises KeyPress; the text is not changed, whatever the handler leaves in the code.
    emit KeyPress(k);
}

void VbComboBox::keyPressEvent(QKeyEvent* e)
{
    const int code = KeyAsciiOf(e);
    if (code == 0) {
        QComboBox::keyPressEvent(e);
        return;
    }
    int16_t k = static_cast<int16_t>(code);
    emit KeyPress(k);
    if (k == 0) return;
    // A rewritten nonzero code is not applied; the key reaches the combo box as pressed.
    QComboBox::keyPressEvent(e);
}

void VbComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    emit LostFocus();
}

// ----------------------------------------------------------------- VbCheckBox

VbCheckBox::VbCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // Two-state by default, so operator clicks toggle only between clear and ticked.
    setTristate(false);
    // stateChanged fires for clicks and code alike, and only on a real change, so setting the same
    // value again raises no Click.
    connect(this, &QCheckBox::stateChanged, this, [this] { emit Click(); });
}

int VbCheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void VbCheckBox::setValue(int v)
{
    // Any value other than 1 or 2 clears the box.
    const Qt::CheckState s = v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    // Grey needs tristate, which is turned on just before and stays on, so later operator clicks
    // can cycle through grey too.
    if (s == Qt::PartiallyChecked) setTristate(true);
    setCheckState(s);
}

// ------------------------------------------------------------- VbOptionButton

VbOptionButton::VbOptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    // toggled also fires when the button is deselected; only becoming selected raises Click.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) emit Click();
    });
}

void VbOptionButton::setValue(bool on)
{
    if (on) {
        setChecked(true);
    } else if (isChecked()) {
        // An option button can be cleared from code, leaving none selected.
        const bool ex = autoExclusive();
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(ex);
    }
}

// ----------------------------------------------------------------- ClickFrame

ClickFrame::ClickFrame(QWidget* parent) : QFrame(parent)
{
    // Without auto-fill, the palette's Window colour set in setBackColor would not be painted.
    setAutoFillBackground(true);
}

void ClickFrame::setBackColor(int32_t bgr)
{
    // The BGR number is kept as given, so BackColor returns vbWindowBackground itself rather than
    // the white it is drawn in.
    back_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Window, BgrColor(bgr));
    setPalette(p);
}

void ClickFrame::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown(VbButton(e->buttons() | e->button()), VbShift(e->modifiers()),
                   float(PixelsToTwips(int(e->position().x()))), float(PixelsToTwips(int(e->position().y()))));
}

void ClickFrame::mouseMoveEvent(QMouseEvent* e)
{
    // Without mouse tracking, which is not turned on here, Qt delivers moves only while a button
    // is held.
    emit MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), float(PixelsToTwips(int(e->position().x()))),
                   float(PixelsToTwips(int(e->position().y()))));
}

void ClickFrame::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(VbButton(e->button()), VbShift(e->modifiers()), float(PixelsToTwips(int(e->position().x()))),
                 float(PixelsToTwips(int(e->position().y()))));
    // Click is raised only for a release inside the frame, so dragging out and releasing raises
    // MouseUp but no Click.
    if (rect().contains(e->position().toPoint())) emit Click();
}

// ------------------------------------------------------------------ VbToolBar

VbToolBar::VbToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
}

void VbToolBar::AddButton(const QString& key, const QString& caption, const QString& tip, int image)
{
    auto* b = new QToolButton(this);
    b->setObjectName(key);
    b->setText(caption);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // The index is taken before the push, and slot 0 holds a placeholder, so the first button is
    // number 1.
    const int index = buttons_.size();
    QAction* a = addWidget(b);
    buttons_.push_back(b);
    actions_.push_back(a);
    // All five vectors grow together and stay the same length; the index checks elsewhere rely on
    // that.
    image_.push_back(0);
    separator_.push_back(false);
    enabled_.push_back(true);
    // Runs only after the new slot exists, because setImage checks the index against
    // buttons_.size().
    setImage(index, image);
    // The index is captured by value, so ButtonClick carries the button's fixed 1-based number.
    connect(b, &QToolButton::clicked, this, [this, index] { emit ButtonClick(index); });
}

void VbToolBar::AddSeparator()
{
    // A hidden, disabled button fills the slot so that Buttons(index) stays non-null and later
    // buttons keep their numbers.
    auto* b = new QToolButton(this);  // a placeholder that keeps the numbering
    b->setEnabled(false);
    b->setVisible(false);
    QAction* a = addSeparator();
    buttons_.push_back(b);
    actions_.push_back(a);
    image_.push_back(0);
    separator_.push_back(true);
    enabled_.push_back(true);
}

// Out-of-range indices count as not a separator.
bool VbToolBar::IsSeparator(int index) const { return separator_.value(index, false); }

QString VbToolBar::Caption(int index) const
{
    // Separators and unknown indices give an empty caption.
    return IsSeparator(index) || !Buttons(index) ? QString() : Buttons(index)->text();
}

void VbToolBar::setCaption(int index, const QString& t)
{
    if (auto* b = Buttons(index); b && !IsSeparator(index)) b->setText(t);
}

QString VbToolBar::ToolTipText(int index) const
{
    return IsSeparator(index) || !Buttons(index) ? QString() : Buttons(index)->toolTip();
}

void VbToolBar::setToolTipText(int index, const QString& t)
{
    if (auto* b = Buttons(index); b && !IsSeparator(index)) b->setToolTip(t);
}

int VbToolBar::Image(int index) const { return image_.value(index, 0); }

void VbToolBar::setImage(int index, int image)
{
    // Slot 0, separators and out-of-range indices are ignored. The number is stored even when
    // there is no image list or the number lies outside it; the icon is then left as it was.
    if (index <= 0 || index >= buttons_.size() || IsSeparator(index)) return;
    image_[index] = image;
    if (images_ && image > 0 && image < images_->size()) buttons_[index]->setIcon(images_->at(image));
}

bool VbToolBar::ButtonEnabled(int index) const
{
    // Slot 0 and out-of-range indices read as disabled.
    return index > 0 && index < enabled_.size() && enabled_[index];
}

void VbToolBar::setButtonEnabled(int index, bool on)
{
    if (index <= 0 || index >= enabled_.size()) return;
    enabled_[index] = on;
    applyEnabled(index);
}

void VbToolBar::applyEnabled(int index)
{
    // A button is live only if the program enabled it and, while busy, it is keepLive_; a
    // separator never is. Because this is computed from enabled_, ending busy restores each
    // button's own state.
    const bool live = enabled_[index] && (!busy_ || index == keepLive_) && !separator_[index];
    if (auto* b = Buttons(index)) b->setEnabled(live);
}

void VbToolBar::setBusy(bool busy, int keepLive)
{
    busy_ = busy;
    keepLive_ = keepLive;
    // Starts at 1 to skip the empty slot 0.
    for (int i = 1; i < buttons_.size(); ++i) applyEnabled(i);
}

bool VbToolBar::ButtonVisible(int index) const
{
    auto* a = actions_.value(index);
    // A widget added to a toolbar is shown and hidden through its action, so visibility is read
    // from the action.
    return a && a->isVisible();
}

void VbToolBar::setButtonVisible(int index, bool on)
{
    if (auto* a = actions_.value(index)) a->setVisible(on);
}

void VbToolBar::Click(int index)
{
    auto* b = Buttons(index);
    // Does nothing unless the bar and the button are enabled and the button is visible; otherwise
    // click() emits clicked, which raises ButtonClick.
    if (!b || IsSeparator(index) || !isEnabled() || !b->isEnabled() || !ButtonVisible(index)) return;
    b->click();
}

// ---------------------------------------------------------------- VbStatusBar

VbStatusBar::VbStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void VbStatusBar::AddPanel(const QString& text, int minWidthTw, bool stretch)
{
    auto* l = new QLabel(text, this);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // The minimum width is given in twips and converted to pixels.
    l->setMinimumWidth(TwipsToPixels(minWidthTw));
    l->setContentsMargins(4, 0, 4, 0);
    // A stretch of 1 lets the panel take the spare width. Permanent widgets keep their place on
    // the right, and temporary messages do not cover them.
    addPermanentWidget(l, stretch ? 1 : 0);
    // Slot 0 holds a placeholder, so the first panel is number 1.
    panels_.push_back(l);
}

QString VbStatusBar::PanelText(int index) const
{
    auto* l = Panels(index);
    return l ? l->text() : QString();
}

void VbStatusBar::setPanelText(int index, const QString& t)
{
    if (auto* l = Panels(index)) l->setText(t);
}

int VbStatusBar::PanelLeftTw(int index) const
{
    auto* l = Panels(index);
    // The position is relative to the bar; an unknown index gives 0.
    return l ? PixelsToTwips(l->x()) : 0;
}

int VbStatusBar::PanelWidthTw(int index) const
{
    auto* l = Panels(index);
    return l ? PixelsToTwips(l->width()) : 0;
}
