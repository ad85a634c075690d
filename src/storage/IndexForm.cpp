// The file index window of an older multi-file database.
#include "storage/IndexForm.h"

#include "platform/ListView.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The picture of a stored measurement: a small database drum with a page.
QIcon StoredMeasurementIcon(int size)
{
    // Drawn on a 32-unit grid scaled to the requested size, so the 32 and 16 pixel icons show the
    // same picture.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(30, 70, 130), 1.5));
    p.setBrush(QColor(110, 160, 220));
    p.drawRect(QRectF(5, 9, 18, 16));
    p.drawEllipse(QRectF(5, 21, 18, 8));
    p.setPen(Qt::NoPen);
    // This pen-less fill, slightly inset, covers the inner outlines of the body rectangle and the
    // upper arc of the bottom ellipse. Only the drum's side edges and bottom curve stay visible.
    p.drawRect(QRectF(5.8, 9, 16.4, 16));
    p.setPen(QPen(QColor(30, 70, 130), 1.5));
    p.setBrush(QColor(170, 205, 245));
    p.drawEllipse(QRectF(5, 5, 18, 8));
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    // The white page overlaps the drum's right side. The loop below draws three lines on it, at y
    // 17, 21 and 25.
    p.drawRect(QRectF(17, 13, 12, 16));
    p.setPen(QPen(QColor(0, 130, 60), 1.2));
    for (int y = 17; y <= 25; y += 4) p.drawLine(QPointF(19.5, y), QPointF(26.5, y));
    return QIcon(pm);
}

}  // namespace

IndexForm::IndexForm()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("IndexForm");
    setWindowTitle(QStringLiteral("数据库文件"));

    ImageList1 = StoredMeasurementIcon(32);
    ImageList2 = StoredMeasurementIcon(16);

    ListView1 = new ListView(this);
    ListView1->setObjectName("ListView1");
    ListView1->setIcons(ImageList1, ImageList2);
    // The list's minimum size is given in twips and converted to pixels.
    ListView1->setMinimumSize(TwipsToPixels(8600), TwipsToPixels(4200));

    Frame1 = new QGroupBox(QStringLiteral("显示选择"), this);
    Option1 = new VbOptionButton(QStringLiteral("文件名"), Frame1);
    Option2 = new VbOptionButton(QStringLiteral("详细参数"), Frame1);
    auto* fl = new QVBoxLayout(Frame1);
    fl->addWidget(Option1);
    fl->addWidget(Option2);

    OpenFile = new QPushButton(QStringLiteral("文件处理"), this);
    CloseWindows = new QPushButton(QStringLiteral("关闭窗口"), this);
    auto* side = new QVBoxLayout;
    side->addWidget(Frame1);
    side->addSpacing(12);
    side->addWidget(OpenFile);
    side->addWidget(CloseWindows);
    side->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addWidget(ListView1, 1);
    main->addLayout(side);

    // Each widget signal is routed to the handler method of the same name.
    connect(ListView1, &ListView::ItemClick, this, [this](int i) { ListView1_ItemClick(i); });
    connect(ListView1, &ListView::MouseUp, this,
            [this](int b, int s, float x, float y) { ListView1_MouseUp(b, s, x, y); });
    connect(OpenFile, &QPushButton::clicked, this, [this] { OpenFile_Click(); });
    connect(CloseWindows, &QPushButton::clicked, this, [this] { CloseWindows_Click(); });
    connect(Option1, &VbOptionButton::Click, this, [this] { Option1_Click(); });
    connect(Option2, &VbOptionButton::Click, this, [this] { Option2_Click(); });
}

void IndexForm::Form_Load()
{
    // -1 is a file number no row carries, so nothing counts as chosen. OpenFile stays disabled
    // until ListView1_ItemClick picks a row.
    vm.LegacyFileNo = -1;
    OpenFile->setEnabled(false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The window goes to the top-left of the primary screen's available area, or to the origin
    // when there is no screen.
    move(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
    static const struct { const char* caption; int width; } columns[] = {
        {"文件名", 1300}, {"日期", 1200}, {"文件号", 1200}, {"元素", 1200},
        {"灯电流", 1200}, {"负高压", 1000}, {"标准液浓度", 1100},
    };
    // The column order matches what Form_Activate adds: the file name, then the six further
    // fields. ListView1_ItemClick reads the file number and element by sub-item positions 2 and 3.
    for (const auto& c : columns) ListView1->AddColumnHeader(QString::fromUtf8(c.caption), c.width);
    Option1->setValue(true);
    ListView1->setView(lvwIcon);
    // The size is fixed once the columns and view are set.
    setFixedSize(sizeHint());
}

void IndexForm::Form_Activate()
{
    // The list is rebuilt from scratch on every activation.
    ListView1->ClearItems();
    // A failure (no table Index, a missing field, an empty further column)
    // ends the list at that row; the operator is told.
    int listed = 0;
    bool stopped = false;
    try {
        SampleTable t(vm.SampleFilePath, QStringLiteral("Index"));
        Recordset& rs = t.Rs();
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            if (rs[QStringLiteral("FileName")].IsNull()) {
                // Delete is followed by MoveNext, as for a kept row, to reach the next record.
                rs.Delete();   // an entry without a name is dropped from the file
            } else {
                const QString name = rs[QStringLiteral("FileName")].Text();
                QStringList further;
                for (const char* field : {"Date", "FileNo", "Element", "LampCurrent", "Pmt", "Concentration"})
                    further << rs[QString::fromLatin1(field)].Text();
                ListView1->AddItem(name, further);
                ++listed;
            }
            rs.MoveNext();
        }
    } catch (const VbError&) {
        stopped = true;
    }
    // The key joins path and count, so the same stop is told only once. Example: a stop after 3
    // rows in file X gives "X\n3", and a later activation with the same result shows nothing. A
    // full read resets the key to empty, so a later stop is told again.
    const QString outcome = stopped ? vm.SampleFilePath + u'\n' + QString::number(listed) : QString();
    if (outcome == toldStop_) return;
    toldStop_ = outcome;
    if (stopped)
        MsgBox(QStringLiteral("文件索引未能全部读取，列表只列出了前%1项：\n").arg(listed) +
                   QDir::toNativeSeparators(vm.SampleFilePath),
               vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}

// Example: a five-character "AB-CD" gives "AB" and "CD". "-CD" gives an empty first channel and
// "CD". "AB" gives "AB" and an empty second channel.
void SplitIndexElements(const QString& Element, QString& ChannelA, QString& ChannelB)
{
    if (Element.size() == 5) {
        ChannelA = Element.left(2);
        ChannelB = Element.right(2);
    } else if (Element.startsWith(u'-')) {
        ChannelA.clear();
        ChannelB = Element.right(2);
    } else {
        ChannelA = Element.left(2);
        ChannelB.clear();
    }
}

void IndexForm::ListView1_ItemClick(int Index)
{
    try {
        // The text goes through Val and then CInt; a failure in either leaves -1.
        vm.LegacyFileNo = CInt(Val(ListView1->SubItem(Index, 2)));
    } catch (const VbError&) {
        vm.LegacyFileNo = -1;   // a number no row carries
    }
    SplitIndexElements(ListView1->SubItem(Index, 3), vm.LegacyFileElement[0], vm.LegacyFileElement[1]);
    OpenFile->setEnabled(true);
}

void IndexForm::ListView1_MouseUp(int Button, int, float, float)
{
    // Button code 2 opens the same loads menu of the main window as the OpenFile button does.
    if (Button == 2) PopupMenu(*frmMain::Get().loads);
}

void IndexForm::OpenFile_Click() { PopupMenu(*frmMain::Get().loads); }

void IndexForm::Option1_Click() { ListView1->setView(lvwIcon); }

void IndexForm::Option2_Click() { ListView1->setView(lvwReport); }

void IndexForm::CloseWindows_Click()
{
    // Unlike the close box, this button sets the link state to 3 before unloading.
    vm.LinkState = 3;
    Unload();
}

bool IndexForm::event(QEvent* e)
{
    // A return to the window (from the main window beside it) fills the list again.
    if (e->type() == QEvent::WindowActivate) {
        // showEvent sets skipActivate_, so the activation that follows a programmatic show does
        // not fill the list a second time.
        if (skipActivate_) skipActivate_ = false;
        else Form_Activate();
    } else if (e->type() == QEvent::WindowDeactivate) {
        // Losing focus clears the flag, so the next activation always refills.
        skipActivate_ = false;
    }
    return QDialog::event(e);
}

void IndexForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as a restore from the window system, do not fill the list; only
    // programmatic ones do.
    if (!e->spontaneous()) {
        Form_Activate();
        skipActivate_ = true;   // the activation that follows the showing
    }
}

void IndexForm::closeEvent(QCloseEvent* e)
{
    // The close box unloads the window and leaves the link state alone.
    e->accept();
    QDialog::closeEvent(e);
    Unload();
}

void ShowIndexFormModeless()
{
    IndexForm& f = IndexForm::Get();
    // A hidden window is shown non-modally, and its showEvent fills the list. A visible one keeps
    // its mode and refills on the activation that raising it triggers.
    if (!f.isVisible()) {
        f.setModal(false);
        f.show();
    }
    f.raise();
    f.activateWindow();
}
