#pragma once
// The sample working-conditions report: one printed page with the title, the
// experimental conditions (header texts of the report settings, analysis
// items, model, date), the working conditions of the measurement and the
// working curve of every channel in use.

// Prints the report on the current printer and ends the document. Without a
// printer, "未安装打印机 ！" is shown and no job is started; a printer failure
// later cancels the job and shows "打印机错误 ！" (plain boxes: OK, no icon,
// no title of their own).
void PrintWorkingConditionsReport();
