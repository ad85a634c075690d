#pragma once
// The main window's result grids emptied, channels A and B in use, and a
// straight calibration line per channel: intensity = slope x concentration.
#include "MeasureFixture.h"
#include "measure/frmStdRepeat.h"
#include "platform/FlexGrid.h"
#include "support/PromptScript.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

class ReadingTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        if (IsSkipped()) return;
        for (FlexGrid* g : form->MSFlexGrid1) EmptyCells(*g);
        // Sample rows 1 to 10, as the sample table gives them.
        form->MSFlexGrid1[0]->setRows(11);
        EmptyCells(*form->MSFlexGrid3);
        if (frmStdRepeat::Loaded()) frmStdRepeat::Get().close();
        QApplication::processEvents();
        form->Show_Hide_Repeat->setChecked(false);
        form->Show_Std_Repeat->setChecked(false);
        form->RemeasuredRowSaved = 0;
        form->RemeasuredRow = 0;
        for (int ch = 0; ch < 4; ++ch) {
            form->Label41[ch]->setText(QString());
            Line(ch, 1.0f);
            vm.ChannelColor[ch] = 0xC0 + ch;
        }
    }

    // A straight line through the origin for channel ch.
    static void Line(int ch, float slope)
    {
        vm.CurveType[ch] = 0;
        vm.CoefA[ch] = slope;
        vm.CoefB[ch] = 0;
    }

    static void EmptyCells(FlexGrid& g)
    {
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 1; c < g.Cols(); ++c) g.setTextMatrix(r, c, QString());
    }

    // Hands `reading` of channel ch to the grid as the one-row measurement does.
    void Show(uint8_t grid, int16_t row, int ch, float reading)
    {
        vm.ReadingIF[ch] = reading;
        form->ShowReading(grid, row, uint8_t(ch));
    }

    QString Cell(int grid, int r, int c) const { return form->MSFlexGrid1[grid]->TextMatrix(r, c); }
    QString Pane(int r, int c) const { return form->MSFlexGrid3->TextMatrix(r, c); }
};
