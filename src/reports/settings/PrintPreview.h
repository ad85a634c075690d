#pragma once
// The print preview "打印预览": page images of seven reports drawn as lines of
// text (and the curve report's plot) into a picture box, page by page where a
// report has pages, and the printout of the report on view.
//
// The picture box draws in twips from its top-left corner with its own font
// (the platform's default dialog font); its layouts are measured in character
// columns of that font. The box sits in a scrolled frame and grows to the
// length of the page drawn, so a long page can be read to its end.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class PictureBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class VbComboBox;
class VbOptionButton;

class PrintPreview : public QDialog, public FormInstance<PrintPreview> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QScrollArea* PictureScroll = nullptr;   // the scrolled view of Picture1
    PictureBox* Picture1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    // 0 conditions, 1 curve, 2 sample analysis, 3 raw data, 4 detection
    // limit, 5 precision, 6 instrument test, 7 never shown.
    VbOptionButton* Option1[8] = {};
    VbComboBox* Combo1[2] = {};             // 0 curve channel, 1 raw-data channel
    QPushButton *Command1 = nullptr, *Command4 = nullptr;   // "上一页", "下一页"
    QPushButton *Command2 = nullptr, *Command3 = nullptr;   // "打印报告", "退  出"

    // The page shown by the three paged previews, 1 for the first.
    int16_t PreviewPage = 1;
    // The highest page: 25 * page - 24, the first row of a page, must stay
    // within a signed 16-bit number.
    static constexpr int16_t kLastPage = 1310;

    void Form_Load();
    void Option1_Click(int16_t Index);
    void Combo1_Click(int16_t Index);
    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void Command3_Click();

    // Page layouts; each draws from the cursor the caller's clearing left.
    void PreviewConditionReport();
    void PreviewRSDReport();
    void PreviewDLReport();
    void PreviewTestReport();
    void PreviewSampleReport();
    void PreviewRawDataReport(int16_t Channel);
    void PreviewCurveReport(int16_t Channel);

    // The option selected, -1 when none.
    int SelectedReport() const;

protected:
    void reject() override;   // Esc and the close box
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormInstance<PrintPreview>;
    PrintPreview();
    // Empties the box, tall enough for the longest page.
    void ClearPicture();
    // Shortens the box to what was drawn (at least its own height) and shows
    // the top of the page.
    void FitPicture();
    // The curve preview, or the raw-data preview of page PreviewPage, of the
    // channel selected in Combo1(list); an empty page when it is not in use.
    void DrawChannelReport(int list);
};
