#pragma once
// The print range of the sample reports: a text of sample numbers, single
// numbers and ranges separated by commas, e.g. "1,3-5,8".
#include <QString>

// Writes the entries of `text` into vm.PrintSingles, vm.PrintRangeStart and
// vm.PrintRangeEnd from entry 0 upwards (a single fills PrintSingles(k), a
// range PrintRangeStart(k) and PrintRangeEnd(k); k counts both). The lists
// are not cleared first. Commas are "," or "，", hyphens "-" or "－"; other
// characters that are no digit 0..9 are skipped. A text with 25 or more
// separators, or a number above 32767, is refused: the result is false and
// the lists are left as they were.
bool ParsePrintRange(const QString& text);
