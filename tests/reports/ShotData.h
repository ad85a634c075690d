/*
 * Two helpers write straight into the global `vm` state. FillShotInstrument first resets it
 * through InitModuleDefaults, then sets the instrument and report settings. FillShotSamples only
 * overlays sample rows and resets nothing, so it runs after the instrument call, or earlier
 * settings survive. Every sample value comes from index arithmetic, so each run fills the same
 * numbers.
 */
#pragma once
// The filled state that the report pictures and the PDF benchmark print: an
// instrument of four channels in use, report settings with every optional
// column, and `n` measured samples with names, units, dilutions and
// replicate lines.
#include "state/VyrModule.h"

#include <QString>

inline void FillShotInstrument()
{
    InitModuleDefaults();
    vm.InstrID = 3;
    vm.InstrType = QStringLiteral("M418");
    vm.ChannelCount = 4;
    const char* elements[4] = {"As", "Hg", "Se", "Sb"};
    for (int c = 0; c < 4; ++c) {
        vm.ChannelElement[c] = QString::fromLatin1(elements[c]);
        vm.ChannelOn[c] = vbTrue;
        vm.StdMaxIF[c] = 900;
        vm.SampleBlankIF[c] = 3.25f;
    }
    vm.SaveDateText[0] = QStringLiteral("2026-12-01");
    vm.ReportInfo[7] = QStringLiteral("某市环境监测中心");
    vm.ReportInfo[8] = QStringLiteral("无机分析室");
    vm.ReportInfo[9] = QStringLiteral("某区水务局");
    vm.ReportInfo[10] = QStringLiteral("王工");
    vm.ReportInfo[11] = QStringLiteral("李工");
    for (int sw = 4; sw <= 12; ++sw)
        vm.ReportColumns[sw] = 1;
}

inline void FillShotSamples(int n)
{
    const char* names[] = {"河水", "自来水", "土壤消解液", "GBW07405标准物质", "茶叶", "大米"};
    for (int i = 0; i < n; ++i) {
        vm.SampleID[i] = QStringLiteral("%1-%2").arg(QString::fromUtf8(names[i % 6])).arg(i + 1);
        for (int c = 0; c < 4; ++c) {
            // (i*7 + c*3) % 23 spreads intensities over 120.5 to 940 in steps of 37.25; for i = 1,
            // c = 2 the step is 13, giving 604.75 and a concentration of about 3.93.
            vm.SampleIF[c][i] = 120.5f + 37.25f * ((i * 7 + c * 3) % 23);
            vm.SampleConc[c][i] = vm.SampleIF[c][i] / 153.7f;
        }
        // Unit 4 falls on samples 4, 13, 22, ...; three replicates on samples 3, 13, 23, ..., and
        // every other sample has one.
        vm.SampleUnit[i] = i % 9 == 4 ? 4 : 0;
        vm.RepeatCount[i] = i % 10 == 3 ? 3 : 1;
        for (int r = 0; r < vm.RepeatCount[i]; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Replicate r sits at offset r - 1, so three replicates read IF - 1, IF, IF + 1
                // with concentrations at 99 %, 100 % and 101 %; a lone replicate reads IF - 1 and
                // 99 %.
                vm.RepeatIF[c][i][r] = vm.SampleIF[c][i] + r - 1;
                vm.RepeatConc[c][i][r] = vm.SampleConc[c][i] * (1 + 0.01f * (r - 1));
                vm.RepeatRSDRow[c][i][r] = 0.85f;
            }
            vm.RepeatPos[i][r] = int16_t(i + 1);
        }
        vm.SampleCy[i] = 0.2513f;
        vm.SampleVolume[i] = 25;
        vm.SampleX[i] = 2;
        vm.AutoXSrate[i] = i == 5 ? 4 : 1;
        vm.SampleCoef[i] = 0.5f;
        vm.SamplePo[i] = int16_t(i + 1);
    }
    vm.SampleShape[8] = 2;
    vm.GridCount[0] = int16_t(n);
}
