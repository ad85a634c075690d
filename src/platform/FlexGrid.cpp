#include "FlexGrid.h"

#include "InputState.h"
#include "Values.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace {
// The grey of fixed cells and the white of the others, as BGR numbers.
constexpr int32_t kFixedBack = 0xC0C0C0;
constexpr int32_t kWindowBack = 0xFFFFFF;

bool looksNumeric(const QString& s)
{
    // Most cells hold a plain decimal ("12.345", "-0.5") or a word without a
    // digit: both are told at a glance; anything else as IsNumeric sees it.
    bool digit = false, point = false, plain = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9') digit = true;
        else if (c == u'.' && !point) point = true;
        else if ((c == u'-' || c == u'+') && i == 0) continue;
        else plain = false;
    }
    if (!digit) return false;   // no number without an ASCII digit
    if (plain) return true;
    return !s.trimmed().isEmpty() && IsNumeric(s);
}

// Roles under which a cell keeps its colours (BGR numbers) and boldness.
constexpr int kBackRole = Qt::UserRole + 0x4601;
constexpr int kForeRole = Qt::UserRole + 0x4602;
constexpr int kBoldRole = Qt::UserRole + 0x4603;
} // namespace

// A cell as the table holds it: its text, alignment, colours (as the grid's
// BGR numbers) and boldness in plain fields, turned into the brushes and
// the font the table draws with when it asks. Other roles are kept as any
// item keeps them. A header item tells the table of each change itself; a
// cell's changes are told through the model, all of a refresh at once. The
// table makes its own items of this kind too (it is the grid's prototype).
class FlexGrid::Item : public QTableWidgetItem {
public:
    Item() : QTableWidgetItem(QTableWidgetItem::UserType) {}
    QTableWidgetItem* clone() const override { return new Item(*this); }

    QString text_;
    int align_ = 0;
    int back_ = 0;
    int fore_ = 0;
    bool bold_ = false;

    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return text_;
        case Qt::TextAlignmentRole: return align_;
        case Qt::BackgroundRole: return QBrush(BgrColor(back_));
        case Qt::ForegroundRole: return QBrush(BgrColor(fore_));
        case Qt::FontRole:
            if (auto* grid = qobject_cast<FlexGrid*>(tableWidget())) return grid->cellFont(bold_);
            return QVariant();
        case kBackRole: return back_;
        case kForeRole: return fore_;
        case kBoldRole: return bold_;
        default: return QTableWidgetItem::data(role);
        }
    }
    void setData(int role, const QVariant& value) override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: text_ = value.toString(); break;
        case Qt::TextAlignmentRole: align_ = value.toInt(); break;
        case kBackRole: back_ = value.toInt(); break;
        case kForeRole: fore_ = value.toInt(); break;
        case kBoldRole: bold_ = value.toBool(); break;
        default: QTableWidgetItem::setData(role, value); return;
        }
        // The header learns of a change from the item (the stored copy is
        // never read back); the table marks its header items with this flag.
        if (flags() & Qt::ItemNeverHasChildren) QTableWidgetItem::setData(role, value);
    }
};

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Moving the current cell from code never scrolls (keys scroll themselves).
    setAutoScroll(false);
    setItemPrototype(new Item);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    rebuildView();
}

FlexGrid::~FlexGrid() = default;

// ---------------------------------------------------------------- size

int FlexGrid::Rows() const { return rows_; }
int FlexGrid::Cols() const { return cols_; }
int FlexGrid::FixedRows() const { return fixedRows_; }
int FlexGrid::FixedCols() const { return fixedCols_; }

void FlexGrid::setRows(int n)
{
    n = std::max(n, 0);
    if (n < fixedRows_) {
        // Fewer rows than fixed ones: the fixed part shrinks, which changes
        // how every remaining row is shown.
        fixedRows_ = n;
        rows_ = n;
        rebuildView();
        return;
    }
    // Only the rows added (or cut) change: the others keep their items.
    const int old = rows_;
    building_ = true;
    rows_ = n;
    cells_.resize(rows_, std::vector<Cell>(cols_));
    rowHeight_.resize(rows_, kDefaultRowHeightTwips);
    setRowCount(rows_ - (fixedRows_ > 0 ? 1 : 0));
    for (int r = old; r < rows_; ++r) refreshRow(r);
    keepCurrentInside();
    building_ = false;
}

void FlexGrid::setCols(int n)
{
    n = std::max(n, 0);
    if (n < fixedCols_) fixedCols_ = n;
    cols_ = n;
    rebuildView();
}

void FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n > rows_) throw VbError(30011, QStringLiteral("Invalid FixedRows value"));
    fixedRows_ = n;
    rebuildView();
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > cols_) throw VbError(30012, QStringLiteral("Invalid FixedCols value"));
    fixedCols_ = n;
    rebuildView();
}

// Brings the stored cells and the table in line with rows_/cols_ and redraws
// every cell. Existing cells keep their contents.
void FlexGrid::rebuildView()
{
    building_ = true;
    cells_.resize(rows_);
    for (auto& row : cells_) row.resize(cols_);
    colWidth_.resize(cols_, kDefaultColWidthTwips);
    colAlign_.resize(cols_, flexAlignGeneral);
    fixedAlign_.resize(cols_, flexAlignCenterCenter);
    rowHeight_.resize(rows_, kDefaultRowHeightTwips);

    const int hr = fixedRows_ > 0 ? 1 : 0;
    setColumnCount(cols_);
    setRowCount(rows_ - hr);
    for (int c = 0; c < cols_; ++c) refreshColumn(c);
    for (int r = 0; r < rows_; ++r) refreshRow(r);
    keepCurrentInside();
    building_ = false;
}

// Keeps the current cell inside the grid and the table's current cell on it.
void FlexGrid::keepCurrentInside()
{
    row_ = std::clamp(row_, std::min(fixedRows_, std::max(rows_ - 1, 0)), std::max(rows_ - 1, 0));
    col_ = std::clamp(col_, std::min(fixedCols_, std::max(cols_ - 1, 0)), std::max(cols_ - 1, 0));
    rowSel_ = std::clamp(rowSel_, 0, std::max(rows_ - 1, 0));
    colSel_ = std::clamp(colSel_, 0, std::max(cols_ - 1, 0));
    int vr = 0, vc = 0;
    if (viewPos(row_, col_, &vr, &vc)) {
        const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
        selectionModel()->setCurrentIndex(model()->index(vr, vc), QItemSelectionModel::ClearAndSelect);
        horizontalScrollBar()->setValue(h);
        verticalScrollBar()->setValue(v);
    }
}

void FlexGrid::refreshColumn(int c)
{
    const int w = colWidth_[c];
    setColumnHidden(c, w == 0);
    if (w > 0) setColumnWidth(c, TwipsToPixels(w));
}

void FlexGrid::refreshRow(int r)
{
    const int h = rowHeight_[r] == 0 ? 0 : std::max(rowHeight_[r], rowHeightMin_);
    if (fixedRows_ > 0 && r == 0) {
        horizontalHeader()->setVisible(h > 0);
        if (h > 0) horizontalHeader()->setFixedHeight(TwipsToPixels(h));
    } else {
        const int vr = r - (fixedRows_ > 0 ? 1 : 0);
        setRowHidden(vr, h == 0);
        if (h > 0) QTableWidget::setRowHeight(vr, TwipsToPixels(h));
    }
    for (int c = 0; c < cols_; ++c) refreshCell(r, c);
}

bool FlexGrid::viewPos(int r, int c, int* vr, int* vc) const
{
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return false;
    if (fixedRows_ > 0 && r == 0) return false; // the header row
    *vr = r - (fixedRows_ > 0 ? 1 : 0);
    *vc = c;
    return true;
}

// Shows one stored cell in the table (or in the header for row 0): the parts
// named, or all of it for a cell that has no item yet. A new item is filled
// before it is placed; a placed item is told only of the values that change,
// all at once, so a cell costs the table one change at most.
void FlexGrid::refreshCell(int r, int c, unsigned parts)
{
    const Cell& k = cells_[r][c];
    const bool fixed = r < fixedRows_ || c < fixedCols_;
    const bool header = fixedRows_ > 0 && r == 0;
    Item* item = nullptr;
    int vr = 0, vc = 0;
    if (header) {
        item = static_cast<Item*>(horizontalHeaderItem(c));
    } else if (viewPos(r, c, &vr, &vc)) {
        item = static_cast<Item*>(QTableWidget::item(vr, vc));
        if (!item && k.text.isEmpty() && k.back == 0 && k.fore == 0 && !k.bold && !fixed) return;
    } else {
        return;
    }
    const bool placed = item != nullptr;
    if (!placed) {
        item = new Item;
        parts = kAllParts;
    }

    int align = item->align_;
    if (parts & kTextPart) {
        Qt::Alignment al = Qt::AlignVCenter | Qt::AlignLeft;
        const int a = r < fixedRows_ ? fixedAlign_[c] : colAlign_[c];
        if (a == flexAlignGeneral) {
            al = Qt::AlignVCenter | (looksNumeric(k.text) ? Qt::AlignRight : Qt::AlignLeft);
        } else {
            const int h = a / 3, v = a % 3;
            al = (h == 0 ? Qt::AlignLeft : h == 1 ? Qt::AlignHCenter : Qt::AlignRight)
               | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
        }
        align = int(al);
    }
    const int back = (parts & kBackPart) ? int(k.back != 0 ? k.back : (fixed ? kFixedBack : kWindowBack)) : item->back_;
    const int fore = (parts & kForePart) ? int(k.fore) : item->fore_;
    const bool bold = (parts & kFontPart) ? k.bold : item->bold_;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (!fixed) flags |= Qt::ItemIsSelectable;
    // The table marks its header items with the flag of this value; it stays,
    // so that their changes still reach the header.
    if (header) flags |= Qt::ItemNeverHasChildren;

    if (!placed) {
        item->text_ = k.text;
        item->align_ = align;
        item->back_ = back;
        item->fore_ = fore;
        item->bold_ = bold;
        item->setFlags(flags);
        if (header) setHorizontalHeaderItem(c, item);
        else QTableWidget::setItem(vr, vc, item);
        return;
    }
    if ((parts & kFlagsPart) && item->flags() != flags) item->setFlags(flags);
    QMap<int, QVariant> changed;
    if ((parts & kTextPart) && item->text_ != k.text) changed.insert(Qt::DisplayRole, k.text);
    if (item->align_ != align) changed.insert(Qt::TextAlignmentRole, align);
    if (item->back_ != back) changed.insert(kBackRole, back);
    if (item->fore_ != fore) changed.insert(kForeRole, fore);
    if (item->bold_ != bold) changed.insert(kBoldRole, bold);
    if (changed.isEmpty()) return;
    if (header) {
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) item->setData(it.key(), it.value());
    } else {
        model()->setItemData(model()->index(vr, vc), changed);
    }
}

// The grid's font, plain or bold, kept while the grid's font stays the same.
const QFont& FlexGrid::cellFont(bool bold) const
{
    const QFont base = font();
    if (!fontsMade_ || !(base == fontBase_) || base.resolveMask() != fontBase_.resolveMask()) {
        fontBase_ = base;
        fontPlain_ = base;
        fontPlain_.setBold(false);
        fontBold_ = base;
        fontBold_.setBold(true);
        fontsMade_ = true;
    }
    return bold ? fontBold_ : fontPlain_;
}

// ---------------------------------------------------------------- cells

namespace {
// A row or column index outside 0..count-1 fails as the original's did.
void checkIndex(int i, int count)
{
    if (i < 0 || i >= count) throw VbError(381, QStringLiteral("Subscript out of range"));
}
} // namespace

void FlexGrid::checkCell(int r, int c) const
{
    checkIndex(r, rows_);
    checkIndex(c, cols_);
}

FlexGrid::Cell& FlexGrid::cell(int r, int c)
{
    checkCell(r, c);
    return cells_[r][c];
}

const FlexGrid::Cell& FlexGrid::cell(int r, int c) const
{
    checkCell(r, c);
    return cells_[r][c];
}

QString FlexGrid::TextMatrix(int r, int c) const { return cell(r, c).text; }

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    cell(r, c).text = text;
    refreshCell(r, c, kTextPart);
}

QString FlexGrid::Text() const { return TextMatrix(row_, col_); }
void FlexGrid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

int32_t FlexGrid::BackColorAt(int r, int c) const { return cell(r, c).back; }
int32_t FlexGrid::ForeColorAt(int r, int c) const { return cell(r, c).fore; }

void FlexGrid::setBackColorAt(int r, int c, int32_t bgr)
{
    cell(r, c).back = bgr;
    refreshCell(r, c, kBackPart);
}

void FlexGrid::setForeColorAt(int r, int c, int32_t bgr)
{
    cell(r, c).fore = bgr;
    refreshCell(r, c, kForePart);
}

int32_t FlexGrid::CellBackColor() const { return BackColorAt(row_, col_); }
void FlexGrid::setCellBackColor(int32_t bgr) { setBackColorAt(row_, col_, bgr); }
int32_t FlexGrid::CellForeColor() const { return ForeColorAt(row_, col_); }
void FlexGrid::setCellForeColor(int32_t bgr) { setForeColorAt(row_, col_, bgr); }
bool FlexGrid::CellFontBold() const { return cell(row_, col_).bold; }

void FlexGrid::setCellFontBold(bool bold)
{
    cell(row_, col_).bold = bold;
    refreshCell(row_, col_, kFontPart);
}

void FlexGrid::Clear()
{
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            cells_[r][c].text.clear();
            refreshCell(r, c, kTextPart);
        }
}

void FlexGrid::ClearAll()
{
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            cells_[r][c] = Cell{};
            refreshCell(r, c);
        }
}

void FlexGrid::AddItem(const QString& tabSeparated, int index)
{
    if (index < 0) index = rows_;
    if (index < fixedRows_ || index > rows_) throw VbError(30009, QStringLiteral("Invalid Row value"));
    cells_.insert(cells_.begin() + index, std::vector<Cell>(cols_));
    rowHeight_.insert(rowHeight_.begin() + index, kDefaultRowHeightTwips);
    const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
    for (int c = 0; c < cols_ && c < parts.size(); ++c) cells_[index][c].text = parts[c];
    ++rows_;
    rebuildView();
}

void FlexGrid::RemoveItem(int index)
{
    if (index < fixedRows_ || index >= rows_) throw VbError(30009, QStringLiteral("Invalid Row value"));
    if (rows_ - 1 <= fixedRows_) throw VbError(30015, QStringLiteral("Cannot remove last non-fixed row"));
    cells_.erase(cells_.begin() + index);
    rowHeight_.erase(rowHeight_.begin() + index);
    --rows_;
    rebuildView();
}

// ---------------------------------------------------------------- current cell

int FlexGrid::Row() const { return row_; }
int FlexGrid::Col() const { return col_; }
int FlexGrid::RowSel() const { return rowSel_; }
int FlexGrid::ColSel() const { return colSel_; }

void FlexGrid::setRow(int r)
{
    if (r < 0 || r >= rows_) throw VbError(30009, QStringLiteral("Invalid Row value"));
    moveCurrent(r, col_);
}

void FlexGrid::setCol(int c)
{
    if (c < 0 || c >= cols_) throw VbError(30010, QStringLiteral("Invalid Col value"));
    moveCurrent(row_, c);
}

void FlexGrid::setRowSel(int r)
{
    if (r < 0 || r >= rows_) throw VbError(30009, QStringLiteral("Invalid Row value"));
    rowSel_ = r;
}

void FlexGrid::setColSel(int c)
{
    if (c < 0 || c >= cols_) throw VbError(30010, QStringLiteral("Invalid Col value"));
    colSel_ = c;
}

// Makes (r, c) current; the selection collapses onto it. EnterCell and
// RowColChange fire only when the cell really changes.
void FlexGrid::moveCurrent(int r, int c)
{
    const bool changed = r != row_ || c != col_;
    if (changed) emit LeaveCell();
    row_ = r;
    col_ = c;
    rowSel_ = r;
    colSel_ = c;
    int vr = 0, vc = 0;
    if (viewPos(r, c, &vr, &vc)) {
        // Moving the current cell never scrolls the grid.
        const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
        building_ = true;
        selectionModel()->setCurrentIndex(model()->index(vr, vc), QItemSelectionModel::ClearAndSelect);
        building_ = false;
        horizontalScrollBar()->setValue(h);
        verticalScrollBar()->setValue(v);
    }
    if (changed) {
        emit RowColChange();
        emit EnterCell();
    }
}

// ---------------------------------------------------------------- sizes

int FlexGrid::ColWidth(int c) const
{
    checkCell(0, c);
    return colWidth_[c];
}

void FlexGrid::setColWidth(int c, int twips)
{
    checkIndex(c, cols_);
    colWidth_[c] = std::max(twips, 0);
    refreshColumn(c);
}

int FlexGrid::RowHeight(int r) const
{
    checkIndex(r, rows_);
    return rowHeight_[r] == 0 ? 0 : std::max(rowHeight_[r], rowHeightMin_);
}

void FlexGrid::setRowHeight(int r, int twips)
{
    checkIndex(r, rows_);
    rowHeight_[r] = std::max(twips, 0);
    refreshRow(r);
}

int FlexGrid::CellHeight() const { return RowHeight(row_); }
int FlexGrid::CellWidth() const { return ColWidth(col_); }

int FlexGrid::ColAlignment(int c) const
{
    checkCell(0, c);
    return colAlign_[c];
}

void FlexGrid::setColAlignment(int c, int alignment)
{
    checkIndex(c, cols_);
    colAlign_[c] = alignment;
    for (int r = 0; r < rows_; ++r) refreshCell(r, c, kTextPart);
}

int FlexGrid::FixedAlignment(int c) const
{
    checkCell(0, c);
    return fixedAlign_[c];
}

void FlexGrid::setFixedAlignment(int c, int alignment)
{
    checkIndex(c, cols_);
    fixedAlign_[c] = alignment;
    for (int r = 0; r < fixedRows_; ++r) refreshCell(r, c, kTextPart);
}

int FlexGrid::TopRow() const
{
    const int hr = fixedRows_ > 0 ? 1 : 0;
    const int vr = rowAt(0);
    const int top = (vr < 0 ? 0 : vr) + hr;
    return std::max(top, fixedRows_);
}

void FlexGrid::setTopRow(int r)
{
    if (r < 0 || r >= rows_) throw VbError(30009, QStringLiteral("Invalid Row value"));
    const int vr = r - (fixedRows_ > 0 ? 1 : 0);
    if (vr < 0 || vr >= rowCount()) return;
    updateGeometries();
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    // Scroll by items: the bar's value is the first row shown.
    int shown = 0;
    for (int i = 0; i < vr; ++i)
        if (!isRowHidden(i)) ++shown;
    verticalScrollBar()->setValue(shown);
}

int FlexGrid::MouseRow() const { return mouseRow_; }
int FlexGrid::MouseCol() const { return mouseCol_; }

// ---------------------------------------------------------------- events

bool FlexGrid::gridPos(const QPoint& p, int* r, int* c) const
{
    const int vr = rowAt(p.y());
    const int vc = columnAt(p.x());
    if (vr < 0 || vc < 0) return false;
    *r = vr + (fixedRows_ > 0 ? 1 : 0);
    *c = vc;
    return true;
}

int FlexGrid::shiftState() const
{
    return VbShift(QGuiApplication::keyboardModifiers());
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    int r = -1, c = -1;
    const QPoint p = e->position().toPoint();
    if (gridPos(p, &r, &c)) {
        mouseRow_ = r;
        mouseCol_ = c;
        if (e->button() == Qt::LeftButton) {
            // A click on a fixed column selects the row at the first free column.
            const int cc = c < fixedCols_ ? std::min(fixedCols_, cols_ - 1) : c;
            if (r >= fixedRows_) moveCurrent(r, cc);
        }
    } else {
        mouseRow_ = mouseCol_ = -1;
    }
    emit MouseDown(VbButton(e->button()), shiftState(), float(PixelsToTwips(p.x())),
                   float(PixelsToTwips(p.y())));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit MouseUp(VbButton(e->button()), shiftState(), float(PixelsToTwips(p.x())),
                 float(PixelsToTwips(p.y())));
    if (e->button() == Qt::LeftButton && mouseRow_ >= 0) emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
    emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    int r = row_, c = col_;
    switch (e->key()) {
    case Qt::Key_Up: r = std::max(r - 1, fixedRows_); break;
    case Qt::Key_Down: r = std::min(r + 1, rows_ - 1); break;
    case Qt::Key_Left: c = std::max(c - 1, fixedCols_); break;
    case Qt::Key_Right: c = std::min(c + 1, cols_ - 1); break;
    default: {
        const QString t = e->text();
        if (!t.isEmpty()) {
            int key = t.at(0).unicode();
            emit KeyPress(key);
        }
        return;
    }
    }
    if (r >= 0 && c >= 0) {
        moveCurrent(r, c);
        int vr = 0, vc = 0;
        if (viewPos(r, c, &vr, &vc)) scrollTo(model()->index(vr, vc));
    }
}

void FlexGrid::ClickCell(int r, int c, int button)
{
    checkCell(r, c);
    mouseRow_ = r;
    mouseCol_ = c;
    if (button == 1) moveCurrent(r, c);
    int vr = 0, vc = 0;
    float x = 0, y = 0;
    if (viewPos(r, c, &vr, &vc)) {
        const QRect rc = visualRect(model()->index(vr, vc));
        x = float(PixelsToTwips(rc.center().x()));
        y = float(PixelsToTwips(rc.center().y()));
    }
    emit MouseDown(button, 0, x, y);
    emit MouseUp(button, 0, x, y);
    if (button == 1) emit Click();
}

void FlexGrid::DblClickCell(int r, int c)
{
    ClickCell(r, c);
    emit DblClick();
}

// ---------------------------------------------------------------- display settings

int FlexGrid::RowHeightMin() const { return rowHeightMin_; }

void FlexGrid::setRowHeightMin(int twips)
{
    rowHeightMin_ = std::max(twips, 0);
    for (int r = 0; r < rows_; ++r) refreshRow(r);
}

int32_t FlexGrid::BackColorSel() const { return backColorSel_; }

void FlexGrid::setBackColorSel(int32_t bgr)
{
    backColorSel_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Highlight, BgrColor(bgr));
    p.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(p);
}

int FlexGrid::ScrollBars() const { return scrollBars_; }

void FlexGrid::setScrollBars(int which)
{
    scrollBars_ = which;
    setHorizontalScrollBarPolicy((which & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((which & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int FlexGrid::CellLeft() const
{
    int x = 0;
    for (int c = 0; c < col_ && c < cols_; ++c) x += colWidth_[c];
    return x;
}

// Height of row r as shown: 0 when hidden, else at least RowHeightMin.
static int shownHeight(int stored, int minimum) { return stored == 0 ? 0 : std::max(stored, minimum); }

int FlexGrid::CellTop() const
{
    int y = 0;
    for (int r = 0; r < fixedRows_ && r < row_; ++r) y += shownHeight(rowHeight_[r], rowHeightMin_);
    for (int r = std::max(TopRow(), fixedRows_); r < row_; ++r) y += shownHeight(rowHeight_[r], rowHeightMin_);
    return y;
}
