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

// The number shown in a blank label, 0 for a text that is no number.
float LabelNumber(const QString& Text);

} // namespace runs

