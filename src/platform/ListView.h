#pragma once
// List view with the original control's two views the forms use: large
// icons with the entries' texts, and the report view with column headers
// (widths in twips) and each entry's further columns. Entries count from 0.
#include <QIcon>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QStackedLayout;
class QTreeWidget;

enum ListViewView : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };

class ListView : public QWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void AddColumnHeader(const QString& text, int widthTw);
    int ColumnCount() const { return headers_.size(); }
    QString ColumnText(int i) const { return headers_.value(i); }
    int ColumnWidthTw(int i) const { return widths_.value(i); }

    // Every entry shows these pictures: large in the icon view, small in the report view.
    void setIcons(const QIcon& large, const QIcon& small);

    void ClearItems();
    // Adds an entry with its text and the texts of its further columns.
    int AddItem(const QString& text, const QStringList& subItems = {});
    int ItemCount() const { return texts_.size(); }
    QString ItemText(int i) const { return texts_.value(i); }
    // Further column `column` (from 1) of entry i; "" where it has none.
    QString SubItem(int i, int column) const;
    int SelectedIndex() const { return selected_; }

    int View() const { return view_; }
    void setView(int view);            // lvwReport shows the columns, any other view the icons

    // What the operator does, for the forms' callers and tests: a click on
    // an entry (selects it, then ItemClick), a mouse button released over
    // the list (Button 1 left, 2 right).
    void ClickItem(int i);
    void ReleaseMouse(int Button);

    QListWidget* IconView() const { return icons_; }
    QTreeWidget* ReportView() const { return report_; }

signals:
    void ItemClick(int index);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select(int i);
    QStackedLayout* stack_;
    QListWidget* icons_;
    QTreeWidget* report_;
    QStringList headers_;
    QList<int> widths_;
    QStringList texts_;
    QList<QStringList> subItems_;
    QIcon large_, small_;
    int view_ = lvwIcon;
    int selected_ = -1;
};
