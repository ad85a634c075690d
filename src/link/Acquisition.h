#pragma once
// The acquisition cycles: one solution measured on the instrument, leaving
// the signal trace in vm.Trace (with vm.TracePoints), the peak height in
// vm.PeakHeight and the peak area in vm.PeakArea per channel slot.
//
// Each cycle ends with vm.AbortFlag 0 and a reading, or with vm.AbortFlag -1
// and no reading (the caller then uses none of the results).
#include <QString>
#include <cstdint>

// Three-byte family without its own cycle (type codes 0-3, 5-9, 11-14).
void MeasureSolution(const int16_t& Position);
// Sequential-injection instruments (type codes 15, 16).
void MeasureSolutionType15(const int16_t& Position);
// Four-byte family (type codes 17, 18).
void MeasureSolutionType17(const int16_t& Position);

// Longest reading time of the three-byte cycles: 320 points per second must
// fit a signed 16-bit count.
inline constexpr int16_t kMaxReadSeconds = 102;

inline const char* const kNoCarrierGasText = "仪器无载气，不能进行测量！";
inline const char* const kNoCarrierGasStrip = "无载气！";
inline const char* const kCleanAfterStopText = "急停后自动清洗...";
inline const char* const kReadTimeTooLongText =
    "读数时间超过102秒，不能进行测量！请在测量条件中把读数时间改为102秒以内。";
inline const char* const kNoChannelText = "没有选择测量通道，不能进行测量！";
inline const char* const kAcquisitionTitle = "操作提示";

namespace acq {
// Three-point mean of the smoothing, rounded to the nearest integer
// (thirds never tie: -4/3 gives -1, -5/3 gives -2).
int32_t SmoothedPoint(int32_t before, int32_t point, int32_t after);

// The progress bar over status panel 10: set up at width 0 and shown;
// widened to fraction of the panel; hidden.
void ShowProgressBar();
void SetProgress(double fraction);
void HideProgressBar();
}  // namespace acq

namespace acq {
// The three-byte cycle; `sequential` gives the sequential-injection variant.
void ThreeByteCycle(const int16_t& Position, bool sequential);
}  // namespace acq
