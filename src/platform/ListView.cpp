/*
 * Keeps one set of entries in two views, an icon list and a report tree, stacked so that only one
 * shows at a time. AddItem appends to both views and to parallel text lists in the same order, so
 * an index means the same entry everywhere. Clicks in either view go through select, which moves
 * both views' current entry before ItemClick is emitted, so the selection survives a change of
 * view. Mouse releases on either viewport become MouseUp, with the button as 1, 2 or 4 and the
 * position in twips.
 */
#include "platform/ListView.h"
#include "platform/Values.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTreeWidget>

ListView::ListView(QWidget* parent) : QWidget(parent)
{
    icons_ = new QListWidget(this);
    icons_->setViewMode(QListView::IconMode);
    icons_->setIconSize(QSize(32, 32));
    icons_->setGridSize(QSize(96, 64));
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setWordWrap(true);
    icons_->setSelectionMode(QAbstractItemView::SingleSelection);

    report_ = new QTreeWidget(this);
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setSelectionMode(QAbstractItemView::SingleSelection);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setIconSize(QSize(16, 16));
    report_->header()->setStretchLastSection(false);

    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(icons_);
    stack_->addWidget(report_);

    connect(icons_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        select(icons_->row(item));
        emit ItemClick(selected_);
    });
    connect(report_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        select(report_->indexOfTopLevelItem(item));
        emit ItemClick(selected_);
    });
    icons_->viewport()->installEventFilter(this);
    report_->viewport()->installEventFilter(this);
}

void ListView::AddColumnHeader(const QString& text, int widthTw)
{
    headers_ << text;
    widths_ << widthTw;
    report_->setColumnCount(headers_.size());
    report_->setHeaderLabels(headers_);
    // The header width is converted to pixels here, while widths_ keeps the twips value for
    // ColumnWidthTw.
    report_->setColumnWidth(headers_.size() - 1, TwipsToPixels(widthTw));
}

void ListView::setIcons(const QIcon& large, const QIcon& small)
{
    large_ = large;
    small_ = small;
}

void ListView::ClearItems()
{
    icons_->clear();
    report_->clear();
    texts_.clear();
    subItems_.clear();
    // The old indexes no longer exist, so the selection resets to none.
    selected_ = -1;
}

int ListView::AddItem(const QString& text, const QStringList& subItems)
{
    texts_ << text;
    subItems_ << subItems;
    new QListWidgetItem(large_, text, icons_);
    auto* row = new QTreeWidgetItem(report_);
    row->setText(0, text);
    row->setIcon(0, small_);
    for (int c = 0; c < subItems.size(); ++c) row->setText(c + 1, subItems[c]);
    return texts_.size() - 1;
}

QString ListView::SubItem(int i, int column) const
{
    if (i < 0 || i >= subItems_.size() || column < 1) return QString();
    return subItems_[i].value(column - 1);
}

void ListView::setView(int view)
{
    view_ = view;
    // Every view except lvwReport, small icons and list included, shows the icon widget.
    stack_->setCurrentWidget(view == lvwReport ? static_cast<QWidget*>(report_) : icons_);
}

void ListView::select(int i)
{
    // selected_ takes any index, but the views move only for an index in range.
    selected_ = i;
    if (i >= 0 && i < texts_.size()) {
        icons_->setCurrentRow(i);
        report_->setCurrentItem(report_->topLevelItem(i));
    }
}

void ListView::ClickItem(int i)
{
    // An index out of range is ignored and no ItemClick is emitted.
    if (i < 0 || i >= texts_.size()) return;
    select(i);
    emit ItemClick(i);
}

void ListView::ReleaseMouse(int Button) { emit MouseUp(Button, 0, 0.0f, 0.0f); }

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        // Any other button maps to 0, and shift is always passed as 0.
        const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2
                         : e->button() == Qt::MiddleButton ? 4 : 0;
        const QPointF p = e->position();
        // Queued, so that a click on an entry records it before the release is handled.
        QMetaObject::invokeMethod(this, [this, button, p] {
            emit MouseUp(button, 0, float(PixelsToTwips(int(p.x()))), float(PixelsToTwips(int(p.y()))));
        }, Qt::QueuedConnection);
    }
    // The release is not consumed, so the views still handle it and report their own clicks.
    return QWidget::eventFilter(watched, event);
}
