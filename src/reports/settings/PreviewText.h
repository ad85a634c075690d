#pragma once
// Writing the preview pages as lines of text: items at character columns of
// the box's font, printed, blank and empty lines, the per-channel items, and
// the texts every page shares.
#include <QString>
#include <cstdint>
#include <functional>

class Canvas;

class PreviewText {
public:
    explicit PreviewText(Canvas& box) : box_(box) {}

    // The item at column `col` of the open line (of the next line when the
    // cursor already stands right of that column).
    void At(int col, const QString& text);
    // Ends the open line.
    void End();
    // A line holding a single blank.
    void Blank();
    // A line holding nothing.
    void Empty();
    // For each channel in use, in channel order: item(ch) at base + step * ch.
    void Channels(int base, int step, const std::function<QString(int)>& item);

    Canvas& Box() { return box_; }

private:
    Canvas& box_;
};

// A number without a pattern: a blank (or the minus sign) before and a blank
// behind.
QString PreviewNumber(qint64 v);
QString PreviewNumber(float v);
// A value with a number pattern.
QString PreviewFormat(float v, const QString& pattern);
// A main-window display field read as a number and formatted again; a text
// that is no number comes back unchanged.
QString PreviewField(const QString& caption, const QString& pattern);
// A text table read within its bounds: an index outside gives "".
QString UnitName(int index);
QString YesNo(int flag);   // "Yes" for 1, "No" for every other flag
// "仪器：Vyr-" + model + "型原子荧光光度计 ".
QString PreviewInstrumentLine();
// The channel letter + "道:" + the element of the channel's lamp.
QString ChannelElementItem(int ch);
// The head of the detection-limit and test tables: "序  号", then for each
// channel in use "荧光强度:" at column 20 + 20 ch and `second` ten columns
// on, a rule of 96 hyphens and an empty line.
void PreviewPairHeading(PreviewText& t, const QString& second);
// The head of the precision, detection-limit and test pages: an empty line,
// the title at column 25, an empty line, "打印日期:" with today's date at
// column 84, a rule of 96 hyphens, the instrument line and an empty line.
void PreviewSeriesHead(PreviewText& t, const QString& title);
// "第 " + page + "页".
QString PageNumberText(int page);
