#pragma once
// The read-only configuration view "仪器配置".
#include <QDialog>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

class Furaultt : public QDialog {
    Q_OBJECT
public:
    static Furaultt& Get();     // created and loaded at first use
    static bool Loaded();
    static void Unload();
    // Loads the view, shows it modally and unloads it.
    static void ShowModal();

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1[9] = {};     // captions
    QLabel* Label2[9] = {};     // values
    QPushButton* OKButton = nullptr;

    // Text of accessory byte Item (InstrCfg index 0..5) holding Value; empty
    // for an Item above 5.
    static QString ConfigItemText(uint8_t Item, uint8_t Value);

    void Form_Load();
    void OKButton_Click();

private:
    Furaultt();
    static Furaultt* instance_;
};
