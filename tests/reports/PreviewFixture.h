#pragma once
// The print preview opened for real (its loading drawn into its picture box)
// over the report fixture; helpers read the box's drawing log back by text,
// character column and line.
#include "ReportFixture.h"

#include "platform/VbControls.h"
#include "reports/settings/PrintPreview.h"
#include "reports/settings/ReportInformation.h"

#include <QPushButton>
#include <cmath>
#include <ostream>

// Texts in failure messages as they read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PreviewTest : public ReportTest {
protected:
    void TearDown() override
    {
        PrintPreview::Unload();
        ReportInformation::Unload();
        ReportTest::TearDown();
    }

    // A fresh window, as an opening from the menu gives.
    PrintPreview& Open()
    {
        PrintPreview::Unload();
        return PrintPreview::Get();
    }

    PrintPreview& Win() { return PrintPreview::Get(); }
    const Canvas& Box() { return *Win().Picture1; }

    // Chooses report `i` as the operator does.
    void Choose(int i) { Win().Option1[i]->click(); }

    std::vector<CanvasOp> BoxTexts()
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : Box().Ops())
            if (op.kind == CanvasOp::Text)
                out.push_back(op);
        return out;
    }

    // The first text op reading `text` (after `from` when given); nullptr if none.
    const CanvasOp* In(const QString& text, const CanvasOp* from = nullptr)
    {
        for (const CanvasOp& op : Box().Ops())
            if ((!from || &op > from) && op.kind == CanvasOp::Text && op.text == text)
                return &op;
        return nullptr;
    }
    bool Has(const QString& text) { return In(text) != nullptr; }

    int CountOf(CanvasOp::Kind kind)
    {
        int n = 0;
        for (const CanvasOp& op : Box().Ops())
            n += op.kind == kind;
        return n;
    }

    // Character column (1-based) and text line (0-based) of an op, in the
    // box's font.
    int Col(const CanvasOp* op) { return op ? int(std::lround(op->x1 / Box().AverageCharWidth())) + 1 : -1; }
    double LineHeight() { return Box().TextHeight(); }
    int LineOf(const CanvasOp* op) { return op ? int(std::lround(op->y1 / LineHeight())) : -1; }

    // Texts standing at column `col`, top to bottom, whose text starts with `prefix`.
    QStringList AtCol(int col, const QString& prefix = QString())
    {
        QStringList out;
        for (const CanvasOp& op : BoxTexts())
            if (Col(&op) == col && op.text.startsWith(prefix))
                out << op.text;
        return out;
    }

    // Texts on the text line `line`, left to right as drawn.
    QStringList OnLine(int line)
    {
        QStringList out;
        for (const CanvasOp& op : BoxTexts())
            if (LineOf(&op) == line)
                out << op.text;
        return out;
    }
};
