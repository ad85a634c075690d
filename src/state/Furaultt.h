#pragma once
// The read-only configuration view "仪器配置".
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class QGroupBox;
class QLabel;
class QPushButton;

class Furaultt : public QDialog, public FormInstance<Furaultt> {
    Q_OBJECT
public:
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
    friend class FormInstance<Furaultt>;
    Furaultt();
};
