// Small commands of the file and view menus, and two file procedures that no
// command reaches.
#include "platform/CommonDialog.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "state/Furaultt.h"
#include "state/VyrModule.h"
#include "storage/FileKinds.h"
#include "storage/SampleFile.h"
#include "ui/conditions/frmCondition.h"
#include "ui/main/frmMain.h"

void frmMain::menuCondition_Click() { SSTab1->setTab(0); }

void frmMain::menuAutoSam_Click()
{
    if (vm.InstrID == 0 || vm.InstrID == 6 || vm.InstrID == 14) return;
    frmCondition& dlg = frmCondition::Get();
    dlg.Image2->setVisible(false);
    dlg.Image3->setVisible(false);
    dlg.SSTab1->setTab(3);
    ShowModalForm(dlg, QStringLiteral("frmCondition"));
    dlg.Image2->setVisible(true);
    dlg.Image3->setVisible(true);
}

void frmMain::ShowInstrumentSetup() { Furaultt::ShowModal(); }

// A new current file from the template under a chosen name (an existing file
// only after the operator agrees to replace it).
void frmMain::NewFileFromTemplate()
{
    const auto answer = AskSampleFileName(false, QStringLiteral("保存文件"), QStringLiteral("*.sam|*.sam"),
                                          QStringLiteral("*.sam"), std::nullopt);
    if (!answer || answer->contains(u'*')) return;
    if (FileExists(*answer) &&
        MsgBox(QStringLiteral("您要打开的文件已存在，是否需要覆盖原来的文件？"), vbOKCancel | vbInformation,
               QStringLiteral("操作提示")) != vbOK)
        return;
    // The template's tables are empty: the copy empties every table of the
    // file it replaces.
    if (!CopyFileOver(SampleTemplatePath(), *answer)) return;
    vm.SampleFilePath = *answer;
    ShowCurrentFile();
}

// Renames a stored file name in every table of the current file that keeps
// one, in one transaction.
void frmMain::RelabelFileName(const QString& NewName, const QString& OldName)
{
    const auto db = Database::Open(vm.SampleFilePath);
    db->BeginTrans();
    for (const QString& table : db->TableNames()) {
        auto rs = db->OpenRecordset(table);
        if (rs->HasField(QStringLiteral("FileName"))) {
            if (rs->RecordCount() > 0) rs->MoveFirst();
            while (!rs->EOF_()) {
                if (FieldIsText(*rs, QStringLiteral("FileName"), OldName)) {
                    rs->Edit();
                    rs->SetField(QStringLiteral("FileName"), NewName);
                    rs->Update();
                }
                rs->MoveNext();
            }
        }
        rs->Close();
    }
    db->CommitTrans();
    db->Close();
}
