#pragma once
// A mouse click on a grid cell, delivered by Qt to the cell's place in the
// grid's viewport. Row r counts from 1, below the fixed header row.
#include <QTest>
#include <gtest/gtest.h>

#include "platform/FlexGrid.h"

inline void MouseClickCell(FlexGrid& g, int r, int c)
{
    const QRect cell = g.visualRect(g.model()->index(r - 1, c));
    ASSERT_TRUE(cell.isValid()) << "cell " << r << ", " << c << " has no place on the grid";
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
}
