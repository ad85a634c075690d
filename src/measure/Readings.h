#pragma once
// Helpers shared by the procedures that turn a reading into result cells:
// the sample concentration with its factors, the overwrite questions and
// the replicate pane's fill for the selected sample row.
#include <QString>
#include <cstdint>

// Concentration of a blank-corrected sample intensity in the unit of sample
// row Index + 1: curve concentration / coefficient x re-dilution rate x unit
// factor, in single precision; 0 when the intensity is not above 0 or the
// coefficient is 0 or below.
float SampleConcentration(float Intensity, uint8_t Channel, int Index);

// "<letter>道强度=<intensity>    是否覆盖原来数据?" (standards) and the sample
// form with "   <letter>道浓度=<conc>" before the tail.
QString OverwriteQuestion(uint8_t Channel, float Intensity);
QString OverwriteQuestion(uint8_t Channel, float Intensity, float Conc);
// Asks with OK and Cancel, no icon, title "提示"; true for OK.
bool ConfirmOverwrite(const QString& text);

// Refills the replicate pane with the replicates of the current sample row
// (vm.GridRow(0)); the row selection of the sample grid runs it too.
void FillRepeatPane();
