/*
 * PreviewText writes text lines on a Canvas: At tabs to a column and prints without ending the
 * line, End and Empty both end it with one empty print, and Blank prints a line holding one space.
 * Channels and the heading helpers build on At for the channels in use, reading channel count, on
 * flags and text tables from the shared vm state; the page builders call them line by line in
 * drawing order.
 */
#include "reports/settings/PreviewText.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

namespace {
const QString kRule96 = QString(96, QLatin1Char('-'));
}  // namespace

void PreviewText::At(int col, const QString& text)
{
    box_.Tab(col);
    box_.PrintOn(text);
}

void PreviewText::End() { box_.Print(); }

void PreviewText::Blank() { box_.Print(QStringLiteral(" ")); }

// The same call as End: after At it only ends that line, after End it adds an empty line.
void PreviewText::Empty() { box_.Print(); }

void PreviewText::Channels(int base, int step, const std::function<QString(int)>& item)
{
    // Channels count as in use only when ChannelOn is vbTrue and they lie within ChannelCount and
    // the first four.
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
        if (vm.ChannelOn[ch] == vbTrue)
            At(base + step * ch, item(ch));
}

QString PreviewNumber(qint64 v) { return StrInt(v) + QLatin1Char(' '); }

QString PreviewNumber(float v) { return StrSingle(v) + QLatin1Char(' '); }

QString PreviewFormat(float v, const QString& pattern) { return Format(double(v), pattern); }

QString PreviewField(const QString& caption, const QString& pattern)
{
    return FormatText(caption, pattern);
}

QString UnitName(int index) { return index >= 0 && index <= 10 ? vm.UnitText[index] : QString(); }

QString YesNo(int flag) { return vm.YesNoText[flag == 1 ? 1 : 0]; }

QString PreviewInstrumentLine()
{
    return QStringLiteral("仪器：Vyr-") + vm.InstrType + QStringLiteral("型原子荧光光度计 ");
}

QString ChannelElementItem(int ch)
{
    return ChannelLetter(ch) + QStringLiteral("道:") + vm.ChannelElement[ch];
}

void PreviewPairHeading(PreviewText& t, const QString& second)
{
    t.At(10, QStringLiteral("序  号"));
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue)
            continue;
        t.At(20 + 20 * ch, QStringLiteral("荧光强度:"));
        t.At(30 + 20 * ch, second);
    }
    t.End();
    t.At(10, kRule96);
    t.End();
    t.Empty();
}

void PreviewSeriesHead(PreviewText& t, const QString& title)
{
    t.Empty();
    t.At(25, title);
    t.End();
    t.Empty();
    t.At(84, QStringLiteral("打印日期:") + NowDateText());
    t.End();
    t.At(10, kRule96);
    t.End();
    t.At(10, PreviewInstrumentLine());
    t.End();
    t.Empty();
}

QString PageNumberText(int page)
{
    return QStringLiteral("第 ") + QString::number(page) + QStringLiteral("页");
}
