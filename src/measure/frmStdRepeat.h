#pragma once
// The standards replicate window "标准曲线统计数据显示": a small modeless
// window whose one grid lists the replicates of the standard measured or
// selected last. One instance, created hidden by the first code that
// touches its grid; its close box unloads it.
#include <QDialog>

#include "platform/FormInstance.h"

class FlexGrid;

class frmStdRepeat : public QDialog, public FormInstance<frmStdRepeat> {
    Q_OBJECT
public:
    FlexGrid* MSFlexGrid1 = nullptr;

    void Form_Load();
    void Form_Resize();
    void Form_Unload();

    // Outer size and place of the window in twips (caption and borders
    // included, as the layout gives them).
    int WidthTw() const { return widthTw_; }
    int HeightTw() const { return heightTw_; }
    int LeftTw() const { return leftTw_; }
    int TopTw() const { return topTw_; }
    void SetGeometryTw(int left, int top, int width, int height);

    // Empties rows 1 to last and columns 1 to last of the grid.
    void ClearCells();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormInstance<frmStdRepeat>;
    frmStdRepeat();
    int widthTw_ = 0, heightTw_ = 0, leftTw_ = 0, topTw_ = 0;
    bool placing_ = false;
};
