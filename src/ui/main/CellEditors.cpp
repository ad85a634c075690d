// The in-place editors of the sample and standards grids (their key filters
// and Enter), and the test-position and sample-volume boxes of the
// performance tabs.
#include "ui/main/frmMain.h"

#include <exception>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

namespace {

constexpr int kLastSampleRow = 500;

bool IsDigit(int16_t k) { return k >= '0' && k <= '9'; }

// Drops a key outside the accepted set with a beep; true when it passes.
bool Filter(int16_t& KeyAscii, bool accepted)
{
    if (accepted) return true;
    KeyAscii = 0;
    Beep();
    return false;
}

// The highest position the autosampler accepts for the instrument test.
double LimitedPosition(double v)
{
    const double top = vm.TrayPositions;
    if (vm.InstrCfg[InstrCfgIndex::SamplerType] < 5) return v > top ? top : v;
    if (v > 255 || (v > top && v < 254)) return top;
    return v;
}

} // namespace

void frmMain::Text9_KeyPress(int16_t& KeyAscii)
{
    const int col = EditCol[0];
    if (KeyAscii != 13) {
        bool ok = true;
        if (col == 2 || col == 5) ok = IsDigit(KeyAscii) || KeyAscii == 8;
        else if (col == 3) ok = IsDigit(KeyAscii) || KeyAscii == '.' || KeyAscii == 8;
        Filter(KeyAscii, ok);
        return;
    }
    KeyAscii = 0;
    const int16_t row = EditRow[0];
    if (!CommitGridEdit(0)) return;
    if (col != 1 || row >= kLastSampleRow) return;
    FlexGrid& g = *MSFlexGrid1[0];
    if (row >= g.Rows() - 1) {
        g.setRows(row + 2);
        g.setTextMatrix(row + 1, 0, QString::number(row + 1));
    }
    g.setRow(row + 1);
    g.setCol(col);
    SelectGridCell(0);
}

void frmMain::Text9_DblClick()
{
    if (SSTab2->Tab() == 2 && EditCol[0] == 1) SelectGridCell(0);
}

// The sample editor keeps its text when it loses the focus or is clicked:
// only Enter, a double click or another cell commits it, so both handlers
// are bound and do nothing.
void frmMain::Text9_LostFocus() {}
void frmMain::Text9_MouseDown(int, int, float, float) {}

void frmMain::Combo5_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CommitGridEdit(0);
        return;
    }
    Filter(KeyAscii, KeyAscii == 8);
}

void frmMain::Text7_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii != 13) {
        Filter(KeyAscii, IsDigit(KeyAscii) || KeyAscii == '.' || KeyAscii == 8);
        return;
    }
    KeyAscii = 0;
    FlexGrid& g = *MSFlexGrid1[1];
    const int16_t r = EditRow[1];
    const int16_t col = EditCol[1];
    const int k = r - 1;
    if (k < 0 || k > 8) return;
    g.setRow(r);
    if (!Text7->Text().isEmpty()) {
        if (!CommitGridEdit(1)) return;
    } else if (RefuseProtectedFileWrite()) {
        CloseGridEditor(gkStandards);
        return;
    } else if (MsgBox(QStringLiteral("您确定删除第%1个标准点吗？").arg(r), vbOKCancel | vbExclamation,
                      QStringLiteral("提示")) == vbOK) {
        for (int j = 0; j < vm.ChannelCount && j < 4; ++j) {
            if (vm.ChannelOn[j] != -1) continue;
            vm.StdMeasured[k] = 1;
            vm.StdConc[j][k] = 0;
            vm.StdIF[j][k] = 0;
            Check2[9 * j + k]->setValue(0);  // refits without the point
            vm.StdUsed[j][k] = 0;
            vm.StdMeasured[k] = 0;
            for (int c = 5 * j + 1; c <= 5 * j + 5; ++c) g.setTextMatrix(r, c, QString());
            try {
                DeleteCurvePoint(vm.SampleFilePath, uint8_t(j), int16_t(k));
            } catch (const std::exception&) {
                ReportSampleFileFailure();
            }
        }
    } else {
        const int ch = CInt(col / 5.0);
        if (ch >= 0 && ch < 4) g.setTextMatrix(r, col, Format(vm.StdConc[ch][k], "0.000"));
    }
    if (r <= 8) {
        g.setRow(r + 1);
        g.setCol(col);
        SelectGridCell(1);
    }
}

void frmMain::Text4_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii != 13) {
        Filter(KeyAscii, IsDigit(KeyAscii) || KeyAscii == 8);
        return;
    }
    KeyAscii = 0;
    const double v = Val(Text4->Text());
    const double held = LimitedPosition(v);
    if (held != v) Text4->setText(QString::number(CLng(held)));
    try {
        TestPosition = CInt(Val(Text4->Text()));
    } catch (const VbError&) {
        TestPosition = 255;
    }
    UpDown1->setValue(TestPosition);
}

void frmMain::UpDown1_Change()
{
    const int held = int(LimitedPosition(UpDown1->Value()));
    if (held != UpDown1->Value()) {
        UpDown1->setValue(held);  // runs this handling again
        return;
    }
    Text4->setText(QString::number(held));
}

void frmMain::Text6_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii != 13) {
        Filter(KeyAscii, IsDigit(KeyAscii) || KeyAscii == '.' || KeyAscii == 8);
        return;
    }
    KeyAscii = 0;
    const double v = Val(Text6->Text());
    if (v > 0 && v <= 1.6) {
        SSTab4->setFocus();
        return;
    }
    MsgBox(QStringLiteral("您输入的计算用样品量不正确！受采样环长度限制最大值不能超过1.6mL！"), vbOKOnly);
    Text6->setFocus();
}
