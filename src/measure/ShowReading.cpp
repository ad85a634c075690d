// One channel's reading of one measured row into the result grid of its
// kind and the arrays behind it: the blank the kind calls for, the sample
// concentration, the overwrite questions and the restore state.
#include "measure/Calibration.h"
#include "measure/Readings.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"
#include "platform/VbControls.h"

#include <QAction>
#include <QLabel>
#include <cmath>

namespace {

const char* const kAskTitle = "提示";
const char* const kOverwriteTail = "    是否覆盖原来数据?";

// Writes `text` into the current cell in the channel's colour.
void WriteCell(FlexGrid* g, const QString& text, int ch)
{
    g->setText(text);
    g->setCellForeColor(vm.ChannelColor[ch]);
}

// Intensities are shown with three decimals.
QString Intensity(float v) { return Format(v, QStringLiteral("0.000")); }

// Smoothed detection-limit blank reading k (0..10) of a channel: the
// filter works on its own earlier output.
float SmoothDetectLimit(int ch, int k, float reading)
{
    float (&D)[4][11] = vm.DlRowIF;
    D[ch][k] = reading;
    if (k == 0) return D[ch][0];
    float sum;
    int count;
    if (k == 1) {
        sum = D[ch][1] + D[ch][0] + D[ch][0];
        count = 3;
    } else {
        const int first = k <= 4 ? 0 : k - 5;
        sum = D[ch][k];
        for (int j = k - 1; j >= first; --j) sum = sum + D[ch][j];
        count = k <= 2 ? 3 : k - first + 1;
    }
    D[ch][k] = sum / float(count);
    return D[ch][k];
}

} // namespace

// The curve concentration is divided by the row's coefficient, then multiplied by its dilution
// rate and the unit factor: 2.0 with coefficient 0.5, rate 5 and factor 1000 gives 20000. Zero,
// negative or NaN intensity gives 0.
float SampleConcentration(float Intensity, uint8_t Channel, int Index)
{
    if (!(Intensity > 0)) return 0;
    const float coef = vm.SampleCoef[Index];
    // A coefficient of 0 or below has no meaning as a divisor.
    if (!(coef > 0)) return 0;
    float c = ConcFromIntensity(Intensity, Channel);
    c = c / coef;
    c = c * vm.AutoXSrate[Index];
    c = c * UnitFactor(vm.StdUnit, vm.SampleUnit[Index]);
    return c;
}

QString OverwriteQuestion(uint8_t Channel, float Intensity)
{
    return ChannelLetter(Channel) + QStringLiteral("道强度=") + SingleText(Intensity) + QString::fromUtf8(kOverwriteTail);
}

QString OverwriteQuestion(uint8_t Channel, float Intensity, float Conc)
{
    const QString letter = ChannelLetter(Channel);
    return letter + QStringLiteral("道强度=") + SingleText(Intensity) + QStringLiteral("   ") + letter +
           QStringLiteral("道浓度=") + Format(Conc, QStringLiteral("0.000000")) + QString::fromUtf8(kOverwriteTail);
}

bool ConfirmOverwrite(const QString& text)
{
    return MsgBox(text, vbOKCancel, QString::fromUtf8(kAskTitle)) == vbOK;
}

// R refers to vm.ReadingIF, so the blank subtraction also changes the reading the caller sees.
// Returns false when an overwrite is refused or a standard is read as a check.
bool frmMain::ShowReading(uint8_t Grid, int16_t Row, uint8_t Channel)
{
    const int ch = Channel;
    const int i = Row - 1;
    float& R = vm.ReadingIF[ch];
    FlexGrid* g = MSFlexGrid1[Grid];
    // Rows outside the arrays behind the grid are a subscript error.
    static const int kArrayRows[7] = {500, 10, 12, 21, 500, 0x7FFF, 0x7FFF};
    // The limits of grids 5 and 6 are never reached by an int16_t row; a code above 6 also raises
    // error 9.
    if (Grid > 6 || Row < 1 || i >= kArrayRows[Grid]) throw VbError(9);

    // n is the number of rows kept in view. On the sample grid with the replicate pane, it is grid
    // height in twips over cell height, less 3 (less 2 on row 10): 3000 over 250 gives 9.
    int n = 13;
    switch (Grid) {
    case 0:
        SSTab2->setTab(2);
        if (Show_Hide_Repeat->isEnabled()) {
            const int cell = g->CellHeight();
            n = cell > 0 ? CInt(double(PixelsToTwips(g->height())) / cell) : 0;
            n -= Row == 10 ? 2 : 3;
        } else {
            n = 10;
        }
        break;
    case 1:
        SSTab2->setTab(1);
        n = 10;
        break;
    case 6:
        SSTab2->setTab(0);
        break;
    default:
        SSTab4->setTab(Grid - 2);
        break;
    }
    // The detection-limit grid shows eleven blank readings but its arrays
    // hold 21: it grows to a later row when one is written.
    if (Grid == 3 && Row >= g->Rows()) g->setRows(Row + 1);
    // With n 10 and Row 14, row 5 goes to the top, making Row the last visible one.
    g->setTopRow(Row > n ? Row - n + 1 : 1);
    g->setRow(Row);

    switch (Grid) {
    case 0: {
        const int b = SampleCol::Blank(ch), f = SampleCol::Intensity(ch), c = SampleCol::Conc(ch);
        g->setCol(b);
        WriteCell(g, Intensity(vm.SampleBlankIF[ch]), ch);
        vm.SampleBlank[ch][i] = vm.SampleBlankIF[ch];

        g->setCol(f);
        // Rows whose SampleID is that fixed text subtract the standard blank instead; a negative
        // or NaN difference becomes 0.
        const float blank = vm.SampleID[i] == QStringLiteral("管理样") ? vm.StdBlankIF[ch] : vm.SampleBlankIF[ch];
        R = R - blank;
        if (!(R >= 0)) R = 0;

        // An existing intensity is replaced only after confirmation, except during automatic
        // dilution with QcAction[1] 2. Accepting keeps the old texts in RestoreText; refusing
        // clears AutoDiluteRunning, which the sample run reads as no new result.
        if (!g->TextMatrix(Row, f).isEmpty()) {
            const float q = SampleConcentration(R, Channel, i);
            if (!(vm.QcAction[1] == 2 && vm.AutoDiluteRunning == vbTrue)) {
                if (!ConfirmOverwrite(OverwriteQuestion(Channel, R, q))) {
                    vm.AutoDiluteRunning = 0;
                    return false;
                }
                vm.AutoDiluteRunning = vbTrue;
                RemeasuredRowSaved = vbTrue;
                const int r = g->Row();
                RestoreText[r][b] = Intensity(vm.SampleBlank[ch][i]);
                RestoreText[r][f] = Intensity(vm.SampleIF[ch][i]);
                RestoreText[r][c] = Format(vm.SampleConc[ch][i], QStringLiteral("0.000000"));
                RemeasuredRow = int16_t(r);
                NoteHeldRow(int16_t(r));
            }
        }
        WriteCell(g, Intensity(R), ch);
        vm.SampleIF[ch][i] = R;

        g->setCol(c);
        float conc = 0;
        // Computed only when the intensity just written reads back positive.
        if (Val(g->TextMatrix(Row, f)) > 0 && R > 0) conc = SampleConcentration(R, Channel, i);
        WriteCell(g, Format(conc, QStringLiteral("0.000000")), ch);
        vm.SampleConc[ch][i] = conc;
        break;
    }
    case 1: {
        const int s = StdCol::Intensity(ch);
        vm.ReStdChannelOn[ch] = 0;
        g->setCol(s);
        R = R - vm.StdBlankIF[ch];
        if (!(R >= 0)) R = 0;
        if (vm.StdCheckOn != 1 && vm.ReCurveOn != 1) {
            // With replicates, MeasureStdCurve asks about the mean, so here only single readings
            // are asked about.
            if (!g->TextMatrix(Row, s).isEmpty() && vm.StdRepeatCount == 1) {
                if (!ConfirmOverwrite(OverwriteQuestion(Channel, R))) return false;
            }
            WriteCell(g, Intensity(R), ch);
            vm.StdIF[ch][i] = R;
            vm.StdMeasured[i] = 1;
        } else {
            // A check of the standard: its row keeps its own reading.
            Label41[ch]->setText(QStringLiteral("STD") + QString::number(Row) + QStringLiteral("：") + Intensity(R));
            vm.ReStdRefIF[ch] = R;
            vm.ReStdChannelOn[ch] = 1;
            return false;
        }
        break;
    }
    case 2:
        g->setCol(RsdCol::Intensity(ch));
        // Precision and instrument-test readings are not floored at 0.
        R = R - vm.StdBlankIF[ch];
        WriteCell(g, Intensity(R), ch);
        vm.RsdIF[ch][i] = R;
        break;
    case 3:
        g->setCol(RsdCol::Intensity(ch));
        R = R - vm.StdBlankIF[ch];
        // Rows 1 to 11 are smoothed blank readings with concentration 0; from row 12 on they are
        // standards, with row 12 writing StdIF index 0 and taking StdConc index 0.
        if (Row >= 1 && Row <= 11) R = SmoothDetectLimit(ch, i, R);
        WriteCell(g, Intensity(R), ch);
        vm.DlIF[ch][i] = R;
        if (Row <= 11) {
            vm.DlConc[ch][i] = 0;
        } else {
            vm.StdIF[ch][Row - 12] = R;
            vm.DlConc[ch][i] = vm.StdConc[ch][Row - 12];
        }
        break;
    case 4:
        g->setCol(TestCol::Intensity(ch));
        R = R - vm.StdBlankIF[ch];
        WriteCell(g, Intensity(R), ch);
        vm.TestIF[ch][i] = R;
        break;
    case 5:
        // No blank is subtracted here; MeasureStdBlank reads vm.ReadingIF afterwards as the blank
        // itself.
        g->setCol(WashCol::Intensity(ch));
        WriteCell(g, Intensity(R), ch);
        break;
    case 6:
        g->setCol(BlankCol::Intensity(ch));
        WriteCell(g, Intensity(R), ch);
        break;
    default:
        break;
    }
    return true;
}

float frmMain::SampleConcWithFactors(int16_t Row, uint8_t Channel)
{
    float c = ConcFromIntensity(vm.SampleIF[Channel][Row], Channel);
    const float volume = vm.SampleVolume[Row], x = vm.SampleX[Row], cy = vm.SampleCy[Row];
    // Volume, X and Cy apply only when all three are positive: 2.0 with volume 50, X 1 and Cy 0.5
    // gives 200.
    if (volume > 0 && x > 0 && cy > 0) c = c * volume * x / cy;
    return c;
}

// Uses eleven values and a population SD. Kind 2 takes the eleven ending at Count: Count 20 reads
// 10 to 20, and a Count below 10 or above 499 raises error 9. Kind 1 gives 3 SD over the refitted
// slope CoefA; the others give RSD %, e.g. SD 0.01 over mean 0.5 is 2.
float frmMain::ResultStatistics(int16_t Kind, uint8_t Channel, int16_t Count)
{
    const float* values = nullptr;
    int first = 0;
    switch (Kind) {
    case 0:
        values = vm.RsdIF[Channel];
        break;
    case 1:
        values = vm.DlIF[Channel];
        break;
    case 2:
        values = vm.TestIF[Channel];
        first = Count - 10;
        if (first < 0 || Count > 499) throw VbError(9);
        break;
    default:
        return 0;
    }
    float sum = 0;
    for (int k = 0; k < 11; ++k) sum = sum + values[first + k];
    const float mean = sum / 11.0f;
    float squares = 0;
    for (int k = 0; k < 11; ++k) {
        const float d = values[first + k] - mean;
        squares = squares + d * d;
    }
    const float sd = std::sqrt(squares / 11.0f);
    if (Kind == 1) {
        if (!FitCalibrationCurve(0, Channel)) return 0;
        if (!(vm.CoefA[Channel] > 0)) return 0;
        return 3.0f * sd / vm.CoefA[Channel];
    }
    if (mean == 0) return 0;
    return sd * 100.0f / mean;
}
