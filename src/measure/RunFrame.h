#pragma once
// The frame every run shares: the furnace question, the question after a
// stopped blank, the run lock held for the run's body and the one exit that
// releases it, puts back the pump speeds a run changed and shows a failure
// not yet shown, once.
#include <QString>
#include <cstdint>
#include <functional>

class frmMain;

namespace runs {

// F5: asks "石英炉尚未点火,要继续测量吗?" while the furnace is out. False
// when the operator cancels; then RunCancelled is -1 when SetCancelled.
bool FurnaceAllows(bool SetCancelled);

// F4: after a blank measurement. False when the run must end (RunCancelled
// -1, or the operator cancelled the question asked after a stopped blank;
// SetCancelled then sets RunCancelled -1). OK clears both stop flags.
bool ContinueAfterBlank(bool SetCancelled);

// F7 to F10 around Body: takes the run lock, sets the status text of panel
// 8, runs Body and on every way out releases the lock and restores StepSpeed
// as it was when the lock was taken. A failure thrown from Body (a file
// that cannot be written, an unexpected error) stops the run (AbortFlag -1)
// and is shown once with its own text.
void RunLocked(const QString& StatusText, const std::function<void()>& Body);

// Channel ch has at least one standard concentration in the standards grid;
// otherwise "请首先输入" & letter & "道标准系列溶液浓度,再进行测量！" is shown,
// RunCancelled set and false returned.
bool StandardsEntered(frmMain& f, int ch);

// The readings of a series run (precision, detection limit) in grid Grid:
// rows from the grid's start row to Readings, each read at Position and
// stored by Store(row - 1); the first row is read four times, each stored,
// the last kept; the mercury trap's cooling countdown after each reading;
// the grid's count raised. With LastWithResult the last row is left for the
// store that goes with the result, and "停止" during it still lets the run
// finish. False when the run must end (a stop, an emergency stop, "停止").
bool SeriesReadings(frmMain& f, uint8_t Grid, int Readings, int16_t Position,
                    const std::function<void(int16_t Index)>& Store, bool LastWithResult);

// The number shown in a blank label, 0 for a text that is no number.
float LabelNumber(const QString& Text);

} // namespace runs

