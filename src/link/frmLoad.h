#pragma once
// The dialog of a failed handshake: retry with the instrument switched on,
// or work without it.
#include <QDialog>

class QLabel;
class QPushButton;
class QGroupBox;

class frmLoad : public QDialog {
    Q_OBJECT
public:
    static frmLoad& Get();
    static bool Loaded();
    static void Unload();

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;  // "计算机和仪器主机握手通讯失败！"
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdOK = nullptr;      // "确定"
    QPushButton* cmdCancel = nullptr;  // "取消"

    // Set by "确定"; the link runs the opening again once the dialog is closed.
    bool RetryRequested = false;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    frmLoad();
};
