#pragma once
// The file index window "数据库文件" of an older multi-file database: lists
// the stored measurements of the current file (table Index), records the one
// picked (vm.LegacyFileNo, vm.LegacyFileElement) and offers the main
// window's popup menu `loads` to load or delete it.
//
// One instance (FormInstance): shown modally by the menu item "文件索引" and
// without waiting by the open command (ShowIndexFormModeless). The list is
// filled at every activation, a return from the main window included. A list
// that stops at an entry it cannot read says so, once for each file and
// length while the window is up (a fill after the message closed repeats it
// not).
#include "platform/FormInstance.h"

#include <QDialog>
#include <QIcon>

class ListView;
class QGroupBox;
class QPushButton;
class VbOptionButton;

class IndexForm : public QDialog, public FormInstance<IndexForm> {
    Q_OBJECT
    friend class FormInstance<IndexForm>;

public:
    ListView* ListView1 = nullptr;
    QGroupBox* Frame1 = nullptr;            // "显示选择"
    VbOptionButton* Option1 = nullptr;      // "文件名": large icons, names only
    VbOptionButton* Option2 = nullptr;      // "详细参数": report view, seven columns
    QPushButton* OpenFile = nullptr;        // "文件处理"
    QPushButton* CloseWindows = nullptr;    // "关闭窗口"
    QIcon ImageList1, ImageList2;           // large and small picture of every entry

    void Form_Load();
    void Form_Activate();
    void ListView1_ItemClick(int Index);
    void ListView1_MouseUp(int Button, int Shift, float X, float Y);
    void OpenFile_Click();
    void Option1_Click();
    void Option2_Click();
    void CloseWindows_Click();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    IndexForm();
    bool skipActivate_ = false;
    QString toldStop_;   // the file and entry count of the stopped list last told
};

// Shows the file index without waiting for it (the open command, for a file
// with a table Index); a window already up comes to the front.
void ShowIndexFormModeless();

// The element symbols of channels A and B named by an index entry's "元素"
// text: five characters "As-Sb" name both; a text beginning with "-" names B
// only; any other names A only, in its first two characters.
void SplitIndexElements(const QString& Element, QString& ChannelA, QString& ChannelB);
