// Result files of the lamp stability test: a database with the tables
// HCL_Condition (one row) and HCL_Data (one row per point).
#include "diagnostics/CheckHCLForm.h"

#include "platform/CommonDialog.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/Locks.h"
#include "ui/main/frmMain.h"

namespace {
const QString kTitle = QStringLiteral("操作提示");
const QString kCaption = QStringLiteral("空芯阴极灯检验 - ");

// Fixed schema text of a result file; Element holds 3 characters.
const char* const kSchema =
    "CREATE TABLE \"HCL_Condition\" (\"Channel\" TEXT(2), \"Element\" TEXT(3), \"MainCurrent\" INTEGER, "
    "\"SubCurrent\" INTEGER, \"PMT\" INTEGER, \"MeasureTime\" INTEGER, \"MaxIF\" INTEGER, "
    "\"MeasureStandard\" INTEGER);\n"
    "CREATE TABLE \"HCL_Data\" (\"ID\" INTEGER, \"Data\" INTEGER);\n";

// The longest element name SaveClick lets through. It matches the TEXT(3) Element column of
// kSchema, so a four-letter name is refused before the file is touched.
constexpr int kElementChars = 3;

// Sets up the shared common dialog for both save and open. It starts in the program folder with
// *.mdb as the name, and the callers treat a name still equal to that pattern like an empty one.
// CancelError makes a cancel throw VbError, which the callers catch and return on.
void PrepareDialog(CommonDialog& d, const QString& filter, const QString& title) {
    d.InitDir = AppPath();
    d.DefaultExt = QStringLiteral("mdb");
    d.FileName = QStringLiteral("*.mdb");
    d.Filter = filter;
    d.DialogTitle = title;
    d.CancelError = true;
}
}  // namespace

// Creates a new file with both tables from kSchema and closes it at once. Any exception from the
// database layer turns into false, so Save_DataHCL stops before trying to open it.
bool CheckHCLForm::CreateHCLResultFile(const QString& FileName) {
    try {
        auto db = Database::Create(FileName, QString::fromUtf8(kSchema));
        db->Close();
        return true;
    } catch (...) {
        return false;
    }
}

// Deletes every row of table ct in file fnl, stepping through the recordset until EOF_. Unlike
// Save_DataHCL it uses no transaction and catches nothing, so a failure to open or delete reaches
// the caller.
void CheckHCLForm::Clear_DataHCL(const QString& fnl, const QString& ct) {
    auto db = Database::Open(fnl);
    auto rs = db->OpenRecordset(ct);
    while (!rs->EOF_()) {
        rs->Delete();
        rs->MoveNext();
    }
    rs->Close();
    db->Close();
}

// Writes the conditions and the points. The old rows are replaced in one
// transaction: a save that fails leaves the file as it was.
bool CheckHCLForm::Save_DataHCL(const QString& fnl) {
    // A missing file is created first, and if that fails nothing else is tried. An existing file
    // is opened as it stands.
    if (!PathExists(fnl) && !CreateHCLResultFile(fnl)) return false;
    try {
        auto db = Database::Open(fnl);
        db->BeginTrans();
        // Both tables are emptied inside the transaction begun above, and the new rows are written
        // only after all deletions.
        for (const char* table : {"HCL_Condition", "HCL_Data"}) {
            auto rs = db->OpenRecordset(QString::fromLatin1(table));
            while (!rs->EOF_()) {
                rs->Delete();
                rs->MoveNext();
            }
        }
        auto cond = db->OpenRecordset(QStringLiteral("HCL_Condition"));
        cond->AddNew();
        // Channel 0 to 3 is stored as a letter A to D, and Load_DataHCL maps it back the same way:
        // 2 is written as C and read back as 2.
        cond->SetField(QStringLiteral("Channel"), QString(QChar('A' + Channel)));
        cond->SetField(QStringLiteral("Element"), Element);
        cond->SetField(QStringLiteral("MainCurrent"), MainCurrent);
        cond->SetField(QStringLiteral("subCurrent"), SubCurrent);
        cond->SetField(QStringLiteral("Pmt"), PMT);
        cond->SetField(QStringLiteral("MeasureTime"), MeasureTime);
        cond->SetField(QStringLiteral("MaxIF"), MaxIF);
        cond->SetField(QStringLiteral("MeasureStandard"), MeasureStandard);
        cond->Update();
        auto data = db->OpenRecordset(QStringLiteral("HCL_Data"));
        // Points come from rows 1 to PointCount of the grid's second column. ID is the row number,
        // so a reload puts each value back on its own row. If any conversion or SetField throws,
        // the catch below returns false before CommitTrans.
        for (int n = 1; n <= PointCount; ++n) {
            data->AddNew();
            data->SetField(QStringLiteral("ID"), n);
            data->SetField(QStringLiteral("Data"), CLng(Val(MSFlexGrid1->TextMatrix(n, 1))));
            data->Update();
        }
        db->CommitTrans();
        db->Close();
        return true;
    } catch (...) {
        return false;  // the database rolls back on closing
    }
}

void CheckHCLForm::Load_DataHCL(const QString& fnl) {
    try {
        auto db = Database::Open(fnl);
        auto cond = db->OpenRecordset(QStringLiteral("HCL_Condition"));
        // Only the first condition row is read. With no row, the inputs keep their values and only
        // the points are loaded.
        if (!cond->EOF_()) {
            const QString letter = cond->Fields(QStringLiteral("Channel")).TextOrEmpty();
            // The first character of the stored text gives the channel: 'A' gives 0 and 'D' gives
            // 3. An empty text gives -1 and is refused like any other letter.
            const int ch = letter.isEmpty() ? -1 : letter.at(0).unicode() - 'A';
            if (ch < 0 || ch > 3) return;  // no channel of this instrument: reading ends here
            Channel = static_cast<uint8_t>(ch);
            Element = cond->Fields(QStringLiteral("Element")).TextOrEmpty();
            MainCurrent = cond->Fields(QStringLiteral("MainCurrent")).Int();
            SubCurrent = cond->Fields(QStringLiteral("SubCurrent")).Byte();
            PMT = cond->Fields(QStringLiteral("PMT")).Int();
            MeasureTime = cond->Fields(QStringLiteral("MeasureTime")).Byte();
            MaxIF = cond->Fields(QStringLiteral("MaxIF")).Int();
            MeasureStandard = cond->Fields(QStringLiteral("MeasureStandard")).Byte();
            ShowHCLInputs();
        }
        cond->Close();
        auto data = db->OpenRecordset(QStringLiteral("HCL_Data"));
        int16_t highest = 0;
        // PointCount is reset before the rows are read, so a file with no data rows counts no
        // points. The grid cells are not cleared here, so rows the file does not hold keep their
        // earlier text.
        PointCount = 0;
        while (!data->EOF_()) {
            const int16_t id = data->Fields(QStringLiteral("ID")).Int();
            if (id < 1 || id > kMaxPoints) break;  // outside the point list: reading ends here
            MSFlexGrid1->setTextMatrix(id, 1, data->Fields(QStringLiteral("Data")).Text());
            // PointCount follows the highest ID seen, not the number of rows: IDs 1, 2 and 5 give
            // PointCount 5.
            if (id > highest) highest = id;
            PointCount = highest;
            data->MoveNext();
        }
    } catch (...) {
        // What was read so far stays.
    }
}

// Asks for a target path and writes the current test with Save_DataHCL. Only a successful save
// makes that path LampTestFile and puts it in the title.
void CheckHCLForm::SaveClick() {
    CommonDialog& d = *frmMain::Get().dlgCommonDialog;
    PrepareDialog(d, QStringLiteral("MS Access (*.mdb)|*.mdb"), QStringLiteral("保存空芯阴极灯检验结果"));
    try {
        d.ShowSave();
    } catch (const VbError&) {
        return;
    }
    const QString path = d.FileName;
    // A cancelled or empty choice leaves the name empty or at the *.mdb pattern from
    // PrepareDialog, and either one ends the save quietly.
    if (path.isEmpty() || path == QStringLiteral("*.mdb")) return;
    // An element the file cannot hold is refused before anything is touched.
    if (Element == QStringLiteral("None") || Element.size() > kElementChars) {
        MsgBox(QStringLiteral("元素名“") + Element + QStringLiteral("”不能保存，请先选择要检验的空芯阴极灯所对应的元素名！"),
               vbOKOnly | vbInformation, kTitle);
        return;
    }
    // Overwriting an existing file needs OK; Cancel leaves that file untouched.
    if (PathExists(path) &&
        MsgBox(QStringLiteral("您输入的文件名已存在，确定要覆盖原有数据吗？"), vbOKCancel | vbInformation, kTitle) != vbOK)
        return;
    if (!Save_DataHCL(path)) {
        MsgBox(QStringLiteral("检验结果没有保存：文件不能写入。原有文件保持不变！"), vbOKOnly | vbExclamation, kTitle);
        return;
    }
    LampTestFile = path;
    setWindowTitle(kCaption + path);
}

// Loads a chosen file, setting LampTestFile before reading. Picture1_Paint then clears the chart
// and redraws its axes for the loaded MeasureTime, while the loaded values appear in the grid.
void CheckHCLForm::OpenClick() {
    CommonDialog& d = *frmMain::Get().dlgCommonDialog;
    PrepareDialog(d, QStringLiteral("MS Access Database (*.mdb)|*.mdb"), QStringLiteral("打开空芯阴极灯检验结果"));
    try {
        d.ShowOpen();
    } catch (const VbError&) {
        return;
    }
    const QString path = d.FileName;
    if (path.isEmpty() || path == QStringLiteral("*.mdb")) return;
    if (!PathExists(path)) {
        MsgBox(QStringLiteral("您要打开的数据库不存在，请重新输入文件名。"), vbOKOnly | vbInformation, kTitle);
        return;
    }
    LampTestFile = path;
    Load_DataHCL(path);
    setWindowTitle(kCaption + path);
    Picture1_Paint();
}
