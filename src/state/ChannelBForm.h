#pragma once
// The channel-merge dialog "通道合并选择": measures the two channels of a
// pair that carry the same element as one channel, or stops doing so.
#include <QDialog>

#include "platform/FormInstance.h"

class QGroupBox;
class QPushButton;
class VbOptionButton;

class ChannelBForm : public QDialog, public FormInstance<ChannelBForm> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    VbOptionButton* Option1[2];       // 0 "关" (merge off), 1 "开" (merge on)
    QPushButton* Command1 = nullptr;  // "确定", the default button

    void Form_Load();
    void Command1_Click();

private:
    friend class FormInstance<ChannelBForm>;
    ChannelBForm();
};
