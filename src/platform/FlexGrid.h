#pragma once
// The grid control of the program: a table of text cells with fixed header
// rows and columns, a current cell, colours per cell and sizes in twips.
//
// The whole grid, fixed cells included, is addressed by (row, col) from
// (0, 0). The text and the colours of every cell are kept here exactly as
// they were set, so a colour written as a BGR number reads back as the same
// number. A colour of 0 read from a cell whose colour was never set means
// "the grid's default", as with the original control.
//
// On screen, fixed row 0 is the column header and fixed column 0 the row
// header of the underlying table; any further fixed rows or columns are shown
// as ordinary (grey) cells.

#include <QFont>
#include <QTableWidget>
#include <QString>
#include <cstdint>
#include <vector>

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Column alignments (values of the original control).
    enum Alignment {
        flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
        flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
        flexAlignGeneral = 9
    };
    static constexpr int kDefaultColWidthTwips = 960;
    static constexpr int kDefaultRowHeightTwips = 255;

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Size. Growing keeps existing cells; shrinking drops the cut cells.
    int Rows() const;
    void setRows(int n);
    int Cols() const;
    void setCols(int n);
    int FixedRows() const;
    void setFixedRows(int n);
    int FixedCols() const;
    void setFixedCols(int n);

    // Cell text anywhere in the grid. Out-of-range access throws VbError(381)
    // ("Subscript out of range"), as the original did.
    QString TextMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);

    // The current cell. Setting it never fires Click; it fires EnterCell and
    // RowColChange when the cell really changes.
    int Row() const;
    void setRow(int r);
    int Col() const;
    void setCol(int c);
    QString Text() const;                 // text of the current cell
    void setText(const QString& text);
    // Range selection from the current cell to (RowSel, ColSel); equal to the
    // current cell when there is no range.
    int RowSel() const;
    void setRowSel(int r);
    int ColSel() const;
    void setColSel(int c);

    // Colours (BGR numbers) of the current cell and of any cell.
    int32_t CellBackColor() const;
    void setCellBackColor(int32_t bgr);
    int32_t CellForeColor() const;
    void setCellForeColor(int32_t bgr);
    int32_t BackColorAt(int r, int c) const;
    void setBackColorAt(int r, int c, int32_t bgr);
    int32_t ForeColorAt(int r, int c) const;
    void setForeColorAt(int r, int c, int32_t bgr);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);

    // Sizes in twips. A width or height of 0 hides the column or row.
    int ColWidth(int c) const;
    void setColWidth(int c, int twips);
    int RowHeight(int r) const;
    void setRowHeight(int r, int twips);
    int CellHeight() const;               // height of the current cell's row
    int CellWidth() const;                // width of the current cell's column
    // Position of the current cell's top-left corner inside the grid, twips.
    int CellLeft() const;
    int CellTop() const;
    // Rows are never shown lower than this (twips); RowHeight reads the
    // height in effect.
    int RowHeightMin() const;
    void setRowHeightMin(int twips);
    // Background of the highlighted current cell (BGR).
    int32_t BackColorSel() const;
    void setBackColorSel(int32_t bgr);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int ScrollBars() const;
    void setScrollBars(int which);
    int ColAlignment(int c) const;
    void setColAlignment(int c, int alignment);
    // Alignment of the fixed (header) cells of column c; centred unless set.
    int FixedAlignment(int c) const;
    void setFixedAlignment(int c, int alignment);

    // First non-fixed row shown at the top of the scrolled area.
    int TopRow() const;
    void setTopRow(int r);
    // Row and column under the mouse at the last mouse event (-1 outside).
    int MouseRow() const;
    int MouseCol() const;

    // Empties the text of every cell (fixed cells included); keeps size,
    // colours and widths, as the original's Clear did with the text.
    void Clear();
    // Empties texts and resets every cell colour to the default.
    void ClearAll();

    // Row insertion and removal (rows of non-fixed part).
    void AddItem(const QString& tabSeparated, int index = -1);
    void RemoveItem(int index);

    // Simulated user actions, used by the program's own code and by tests.
    // ClickCell makes (r, c) current, then fires MouseDown, Click.
    void ClickCell(int r, int c, int button = 1);
    void DblClickCell(int r, int c);

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void KeyPress(int& keyAscii);
    void Scroll();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    class Item;
    struct Cell {
        QString text;
        int32_t back = 0;
        int32_t fore = 0;
        bool bold = false;
    };
    void checkCell(int r, int c) const;
    Cell& cell(int r, int c);
    const Cell& cell(int r, int c) const;
    void rebuildView();
    void keepCurrentInside();
    // Parts of a cell as the table shows it.
    enum : unsigned {
        kTextPart = 1,    // text and its alignment
        kBackPart = 2,
        kForePart = 4,
        kFontPart = 8,
        kFlagsPart = 16,  // fixed or not
        kAllParts = 31
    };
    void refreshCell(int r, int c, unsigned parts = kAllParts);
    const QFont& cellFont(bool bold) const;
    void refreshColumn(int c);
    void refreshRow(int r);
    bool viewPos(int r, int c, int* vr, int* vc) const;
    bool gridPos(const QPoint& viewportPos, int* r, int* c) const;
    void moveCurrent(int r, int c);
    int shiftState() const;

    int rowHeightMin_ = 0;
    int32_t backColorSel_ = 0x6A240A;
    int scrollBars_ = 3;
    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = -1, mouseCol_ = -1;
    std::vector<std::vector<Cell>> cells_;
    std::vector<int> colWidth_;
    std::vector<int> rowHeight_;
    std::vector<int> colAlign_;
    std::vector<int> fixedAlign_;
    bool building_ = false;
    mutable bool fontsMade_ = false;
    mutable QFont fontBase_, fontPlain_, fontBold_;
};
