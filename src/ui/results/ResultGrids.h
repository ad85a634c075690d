#pragma once
// The result grids of the main window: grid kinds, column numbers and the
// layout of each grid for the instrument model and the channels in use.
// Every procedure that reads or writes a result cell takes its column
// numbers from here.

#include <QString>
#include <cstdint>

class FlexGrid;
class QWidget;

enum GridKind : int {
    gkSamples = 0,
    gkStandards = 1,
    gkPrecision = 2,
    gkDetectLimit = 3,
    gkInstrumentTest = 4,
    gkBlankWash = 5,
    gkSampleBlanks = 6,
    gkRepeatPane = 7,
    gkStdRepeat = 8,
};

// Channel letter "A".."D" of channel ch (0..3).
QString ChannelLetter(int ch);

// Sample grid (18 columns).
namespace SampleCol {
constexpr int Number = 0, ID = 1, Position = 2, Factor = 3, Unit = 4, Repeats = 5;
constexpr int Blank(int ch) { return 6 + 3 * ch; }
constexpr int Intensity(int ch) { return 7 + 3 * ch; }
constexpr int Conc(int ch) { return 8 + 3 * ch; }
constexpr int Count = 18;
}
// Standards grid (22 columns); row n is standard point n (1..9).
namespace StdCol {
constexpr int Label = 0;
constexpr int Used(int ch) { return 1 + 5 * ch; }
constexpr int Conc(int ch) { return 2 + 5 * ch; }
constexpr int Intensity(int ch) { return 3 + 5 * ch; }
constexpr int BackCalc(int ch) { return 4 + 5 * ch; }
constexpr int Deviation(int ch) { return 5 + 5 * ch; }
constexpr int Repeats = 21;
constexpr int Count = 22;
}
// Precision and detection-limit grids (6 columns).
namespace RsdCol {
constexpr int Number = 0, Label = 1;
constexpr int Intensity(int ch) { return 2 + ch; }
constexpr int Count = 6;
}
// Instrument-test grid (11 columns).
namespace TestCol {
constexpr int Number = 0, Label = 1, Position = 2;
constexpr int Intensity(int ch) { return 3 + 2 * ch; }
constexpr int Rsd(int ch) { return 4 + 2 * ch; }
constexpr int Count = 11;
}
// Standard-blank and washing grid (6 columns).
namespace WashCol {
constexpr int Number = 0, Label = 1;
constexpr int Intensity(int ch) { return 2 + ch; }
constexpr int Count = 6;
}
// Sample-blank grid (7 columns).
namespace BlankCol {
constexpr int Number = 0, Name = 1, Position = 2;
constexpr int Intensity(int ch) { return 3 + ch; }
constexpr int Count = 7;
}
// Replicate pane and standards replicate grid (14 columns).
namespace RepeatCol {
constexpr int Number = 0, Label = 1;
constexpr int Intensity(int ch) { return 2 + 3 * ch; }
constexpr int Conc(int ch) { return 3 + 3 * ch; }
constexpr int Rsd(int ch) { return 4 + 3 * ch; }
constexpr int Count = 14;
}
// Lamp table of the conditions page (4 columns).
namespace LampCol {
constexpr int Channel = 0, Element = 1, Current = 2, AuxCurrent = 3;
constexpr int Count = 4;
}

// Initial sizes (rows x columns, fixed rows, fixed columns) of the grids.
struct GridShape {
    int rows, cols, fixedRows, fixedCols;
};
GridShape InitialGridShape(GridKind kind);
// Gives a freshly created grid its initial shape and the display settings the
// layout relies on (minimum row height, selection colour).
void SetupResultGrid(FlexGrid& grid, GridKind kind);
void SetupLampTable(FlexGrid& grid);

// Layout of one grid for the current model (vm.InstrID, vm.InstrType) and
// the channels in use (vm.ChannelOn). Headers, widths and row labels only;
// data cells, sizes and counters stay.
void LayoutSampleGrid(FlexGrid& g);
// checks: the 36 boxes Check2(9 ch + k) laid over the standards grid (may be
// null when the caller has none).
void LayoutStandardsGrid(FlexGrid& g, QWidget* const* checks);
void LayoutPrecisionGrid(FlexGrid& g, GridKind kind);  // gkPrecision or gkDetectLimit
void LayoutInstrumentTestGrid(FlexGrid& g);
void LayoutBlankWashGrid(FlexGrid& g);
void LayoutSampleBlankGrid(FlexGrid& g);
void LayoutRepeatPane(FlexGrid& g);
// The grid of the standards replicate window: "序号", "标识" and per channel
// intensity, concentration and RSD, rows numbered 1 to 20.
void LayoutStdRepeatGrid(FlexGrid& g);
// channels: the channel count; 2 gives rows A and B, anything else A to D.
void LayoutLampTable(FlexGrid& g, int channels);
