// A picture of the sample grid as a person sees it, for a look by eye:
//   sampletable_shots <out-dir>
// writes sampletable.png. Uses a fresh copy of the delivered program folder.
#include <QApplication>

#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "storage/SampleFile.h"
#include "support/ShotProgram.h"
#include "support/WorkingLamps.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// Answers the program's questions with OK, as the person at the screen would.
class AnswerOk : public PromptHandler {
public:
    int MsgBox(const QString&, int, const QString&) override { return vbOK; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    int ShowModalForm(QDialog&, const QString&) override { return 0; }
    bool CommonDialogShow(CommonDialog&, CommonDialogKind) override { return false; }
};

} // namespace

// The sample grid with rows marked by a drag, a temporarily deleted (grey)
// row and the m/V editor open.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    vm.ChannelCount = 2;
    vm.InstrCfg[2] = 2;
    vm.TrayPositions = 79;
    vm.SamplerPos[5] = 1;
    frmMain& f = frmMain::Get();
    f.setWindowState(Qt::WindowNoState);
    f.resize(1280, 860);
    f.show();
    WaitMs(300);
    // Two lamps in use, so the condition page is left without a question.
    vm.ChannelElement[0] = QStringLiteral("As");
    vm.ChannelElement[1] = QStringLiteral("Hg");
    CommitWorkingLamps(f, 2);
    f.SSTab1->setTab(1);
    f.SSTab2->setTab(2);
    WaitMs(200);
    vm.SampleFilePath = shots.Folder().File(QStringLiteral("Sample/shots.sam"));
    CopyFileOver(SampleTemplatePath(), vm.SampleFilePath);
    FlexGrid& g = *f.MSFlexGrid1[0];
    if (g.Rows() < 21) g.setRows(21);
    for (int r = 1; r <= 6; ++r) {
        g.setTextMatrix(r, 1, QStringLiteral("S%1").arg(r));
        vm.SampleID[r - 1] = QStringLiteral("S%1").arg(r);
        g.setTextMatrix(r, 3, QStringLiteral("1.0000/1.000"));
    }
    // Row 5 deleted for the time being.
    AnswerOk ok5;
    SetPromptHandler(&ok5);
    f.MarkSampleRow(5, true);
    f.menuDelete_Click();
    f.MarkSampleRow(5, false);
    SetPromptHandler(nullptr);
    g.setRow(2);
    emit g.MouseDown(1, 0, 0, 0);
    g.setRowSel(4);
    emit g.MouseUp(1, 0, 0, 0);
    f.SelRowCount = 0;
    g.setRowSel(6);
    g.setRow(6);
    g.setCol(3);
    f.SelectGridCell(0);
    WaitMs(300);
    const QString name = out + QStringLiteral("/sampletable.png");
    const bool ok = SaveShot(f, name);
    frmMain::Unload();
    return ok ? 0 : 1;
}
