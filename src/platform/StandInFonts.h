#pragma once
// The Chinese system fonts the forms name are not on this machine; Noto CJK
// stands in for them. 黑体 sets Latin letters and digits at half the width of
// a Chinese character, and so does Noto Sans Mono CJK: texts sized for the
// original fit their labels. 宋体 keeps a serif face.
void InstallStandInFonts();
