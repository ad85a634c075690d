#pragma once
// Each test gets its own program folder, the shared state at its start
// values and a recording A4 page as the printer (every job kept in its log).
// Channels A and B of four are in use; helpers fill sample rows and read the
// log back by page and column.
#include "platform/Canvas.h"
#include "reports/print/ListingMode.h"
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"
#include "support/PromptScript.h"
#include "ui/main/frmMain.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class ReportTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (IsSkipped())
            return;
        frmMain::Get();
        ResetModule();
        InitModuleDefaults();
        vm.InstrID = 3;
        vm.InstrType = QStringLiteral("M417");
        vm.ChannelCount = 4;
        const char* elements[4] = {"As", "Hg", "Se", "Sb"};
        for (int c = 0; c < 4; ++c) {
            vm.ChannelElement[c] = QString::fromLatin1(elements[c]);
            vm.ChannelOn[c] = c < 2 ? vbTrue : vbFalse;
            vm.StdMaxIF[c] = 1000.0f;
            vm.SampleBlankIF[c] = 1.5f;
        }
        vm.SaveDateText[0] = QStringLiteral("2026-12-01");
        vm.ReportInfo[10] = QStringLiteral("王工");
        vm.ReportInfo[11] = QStringLiteral("李工");
        NewRecorder();
    }

    // A fresh recording printer (an empty log, counters at 0).
    void NewRecorder()
    {
        rec = RecordingCanvas::A4Page();
        rec->setKeepAcrossDocs(true);
        SetPrinterCanvas(rec.get());
    }

    void TearDown() override
    {
        SetPrinterCanvas(nullptr);
        SetListingModeSource({});
        ProgramFolderTest::TearDown();
    }

    // Rows 1..n measured: ID "S<row>", intensity 100 + row, concentration
    // row / 4 on every channel, one reading each.
    void Samples(int n)
    {
        for (int i = 0; i < n; ++i) {
            vm.SampleID[i] = QStringLiteral("S%1").arg(i + 1);
            for (int c = 0; c < 4; ++c) {
                vm.SampleIF[c][i] = 101.0f + i;
                vm.SampleConc[c][i] = (i + 1) / 4.0f;
            }
            vm.RepeatCount[i] = 1;
            vm.SampleShape[i] = 0;
        }
        vm.GridCount[0] = int16_t(n);
    }

    // Row `row` (1-based) measured `n` times.
    void Replicates(int row, int n)
    {
        vm.RepeatCount[row - 1] = uint8_t(n);
        for (int r = 0; r < n; ++r) {
            vm.RepeatIF[0][row - 1][r] = 200.0f + r;
            vm.RepeatConc[0][row - 1][r] = 2.0f + r;
            vm.RepeatRSDRow[0][row - 1][r] = 1.25f;
            vm.RepeatPos[row - 1][r] = int16_t(40 + r);
        }
    }

    void PrintList() { SetListingModeSource([] { return false; }); }

    // Text ops of one page of the log (0: every page).
    std::vector<CanvasOp> TextsOn(int page = 0) const
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Text && (page == 0 || op.page == page))
                out.push_back(op);
        return out;
    }

    // The first text op that reads `text` (on `page`, 0: any); nullptr if none.
    const CanvasOp* Find(const QString& text, int page = 0) const
    {
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Text && op.text == text && (page == 0 || op.page == page))
                return &op;
        return nullptr;
    }

    // Texts of the table body (y 72 and below, above the footer) at x on a page.
    QStringList Column(double x, int page = 1, double top = 72) const
    {
        QStringList out;
        for (const CanvasOp& op : TextsOn(page))
            if (std::abs(op.x1 - x) < 1e-9 && op.y1 >= top - 1e-9 && op.y1 < 280 - 1e-9)
                out << op.text;
        return out;
    }

    // y of every text at x on a page, in drawing order.
    std::vector<double> ColumnY(double x, int page = 1, double top = 72) const
    {
        std::vector<double> out;
        for (const CanvasOp& op : TextsOn(page))
            if (std::abs(op.x1 - x) < 1e-9 && op.y1 >= top - 1e-9 && op.y1 < 280 - 1e-9)
                out.push_back(op.y1);
        return out;
    }

    int Count(CanvasOp::Kind kind) const
    {
        int n = 0;
        for (const CanvasOp& op : rec->Ops())
            n += op.kind == kind;
        return n;
    }

    std::unique_ptr<RecordingCanvas> rec;
};
