#pragma once
// The one window of Kestrin: the instrument models in eight groups.
#include <QWidget>
#include <array>
#include <cstdint>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class frmKestrin : public QWidget {
    Q_OBJECT
public:
    static frmKestrin& Get();  // created and loaded at first use
    static bool Loaded();
    static void Unload();      // closes the window; the program ends with it

    // Event procedures.
    void Form_Load();
    void Option1_Click(int16_t Index);
    void cmdOK_Click();
    void cmdCancel_Click();

    // The group whose picture button is pressed, -1 if none.
    int ChosenGroup() const;

    // Controls, indexed by group.
    QFrame* Frame1 = nullptr;
    std::array<QToolButton*, 8> Option1{};
    std::array<QLabel*, 8> Label1{};
    std::array<QComboBox*, 8> Combo1{};
    QLabel* Image1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmKestrin();
    void ChooseGroup(int group);
    void SetCaptionColor(int group, bool chosen);

    QButtonGroup* optionGroup_ = nullptr;
};
