/*
 * Builds and drives the selector window as a single instance: Get creates and loads it on first
 * use, and Unload or the close box removes it. The constructor lays out eight rows in
 * GroupsInScreenOrder, each with a checkable picture button, a caption and a model list, all
 * indexed by group number rather than row. Form_Load fills lists 0–3 and preselects the model read
 * from the configuration database. A button turning on runs Option1_Click, which recolours the
 * captions and enables only that group's list. cmdOK_Click writes the chosen entry's row and shows
 * an error if the write fails.
 */
#include "selector/frmKestrin.h"

#include "platform/Prompt.h"
#include "platform/Values.h"
#include "selector/InstrParaStore.h"
#include "selector/KestrinModels.h"
#include "selector/KestrinPictures.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

using namespace kestrin;

namespace {

// Null whenever no window exists; Loaded reports just this.
frmKestrin* s_instance = nullptr;

constexpr int kChosenCaptionBgr = 192;  // RGB(192, 0, 0): dark red
constexpr int kCaptionBgr = 0;          // black

// Window geometry in pixels (12030 x 7560 twips).
constexpr int kFormWidth = 802;
constexpr int kFormHeight = 504;
constexpr int kRowHeight = 58;

QFont SongTi(bool bold) {
    // "宋体" is the system's face for its texts; where it is missing the CJK serif stands in.
    static const bool substituted = [] {
        // The static lambda adds the substitutes once per process, and only when none are defined
        // yet for the face.
        if (QFont::substitutes(QStringLiteral("宋体")).isEmpty())
            QFont::insertSubstitutions(QStringLiteral("宋体"),
                                       {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                                        QStringLiteral("Noto Sans CJK SC")});
        return true;
    }();
    (void)substituted;
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    f.setBold(bold);
    return f;
}

}  // namespace

frmKestrin& frmKestrin::Get() {
    if (!s_instance) {
        s_instance = new frmKestrin();
        // s_instance is already set here, so a Get reached from within Form_Load returns this same
        // window.
        s_instance->Form_Load();
    }
    return *s_instance;
}

bool frmKestrin::Loaded() { return s_instance != nullptr; }

void frmKestrin::Unload() {
    if (!s_instance) return;
    frmKestrin* f = s_instance;
    // Cleared before hiding, so Loaded is false at once and a later Get builds a new window.
    // deleteLater waits for the event loop, so an Unload from one of this window's own slots does
    // not delete it mid-handler. Its destruction fires destroyed, which main connects to quit.
    s_instance = nullptr;
    f->hide();
    f->deleteLater();
}

frmKestrin::frmKestrin()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmKestrin"));
    setWindowTitle(QStringLiteral("选择仪器型号"));
    setWindowIcon(KestrinIcon());
    setFixedSize(kFormWidth, kFormHeight);
    setAutoFillBackground(true);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    // 8-pixel margins: 628 pixels wide and the form height less 16.
    Frame1->setGeometry(8, 8, 628, kFormHeight - 16);

    optionGroup_ = new QButtonGroup(this);
    optionGroup_->setExclusive(true);

    const QSize picSize(66, 48);
    const auto& order = GroupsInScreenOrder();
    for (int row = 0; row < kGroupCount; ++row) {
        const int g = order[row];
        // Rows are 58 pixels apart. For example, row 4 (group 6) starts at y = 8 + 4 × 58 = 240.
        const int y = 8 + row * kRowHeight;

        auto* opt = new QToolButton(Frame1);
        opt->setObjectName(QStringLiteral("Option1_%1").arg(g));
        opt->setCheckable(true);
        opt->setIcon(QIcon(GroupPicture(g, picSize)));
        opt->setIconSize(picSize);
        opt->setGeometry(8, y, 76, 54);
        opt->setCursor(Qt::PointingHandCursor);
        // The button id is the group number, not the screen row.
        optionGroup_->addButton(opt, g);
        Option1[g] = opt;

        auto* cap = new QLabel(GroupCaption(g), Frame1);
        cap->setObjectName(QStringLiteral("Label1_%1").arg(g));
        cap->setFont(SongTi(true));
        cap->setGeometry(92, y, 302, 54);
        cap->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Label1[g] = cap;

        auto* combo = new QComboBox(Frame1);
        combo->setObjectName(QStringLiteral("Combo1_%1").arg(g));
        // The list holds its entries only: no free text that names no model.
        combo->setEditable(false);
        combo->setFont(SongTi(false));
        combo->setGeometry(400, y + 13, 220, 28);
        Combo1[g] = combo;

        // Only a button turning on runs the click procedure. The exclusive group turns the
        // previous one off, and that false signal is ignored.
        connect(opt, &QToolButton::toggled, this, [this, g](bool checked) {
            if (checked) Option1_Click(int16_t(g));
        });
    }

    // The lists of groups 4 to 7 come with the window.
    for (int g = 4; g < kGroupCount; ++g)
        for (int e = 0; e < EntryCount(g); ++e) Combo1[g]->addItem(QString::fromUtf8(FindEntry(g, e)->listText));

    // As the window opens: group 1 is chosen, its caption dark red.
    {
        const QSignalBlocker block(optionGroup_);
        Option1[1]->setChecked(true);
    }
    for (int g = 0; g < kGroupCount; ++g) SetCaptionColor(g, g == 1);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(646, 12, 148, 196);
    Image1->setPixmap(BannerPicture(QSize(148, 196)));

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(SongTi(false));
    cmdOK->setGeometry(664, 360, 112, 36);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    cmdCancel = new QPushButton(QStringLiteral("退出"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFont(SongTi(false));
    cmdCancel->setGeometry(664, 412, 112, 36);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // Centres on the primary screen's available area. With no screen, the window system places
        // the window.
        move(avail.center() - QPoint(kFormWidth / 2, kFormHeight / 2));
    }
}

void frmKestrin::SetCaptionColor(int group, bool chosen) {
    QPalette pal = Label1[group]->palette();
    pal.setColor(QPalette::WindowText, BgrColor(chosen ? kChosenCaptionBgr : kCaptionBgr));
    Label1[group]->setPalette(pal);
}

// toggled fires only when the state changes, so choosing the group that is already checked runs no
// click procedure.
void frmKestrin::ChooseGroup(int group) {
    // Pressing a picture button from code runs its click procedure.
    Option1[group]->setChecked(true);
}

int frmKestrin::ChosenGroup() const {
    for (int g = 0; g < kGroupCount; ++g)
        if (Option1[g]->isChecked()) return g;
    return -1;
}

void frmKestrin::Form_Load() {
    // Lists 0 to 3 are filled here, each entry at its index of the model table.
    for (int g = 0; g < 4; ++g) {
        Combo1[g]->clear();
        for (int e = 0; e < EntryCount(g); ++e) Combo1[g]->addItem(QString::fromUtf8(FindEntry(g, e)->listText));
    }
    // Each list starts at its first entry before the preselection.
    for (int g = 0; g < kGroupCount; ++g) Combo1[g]->setCurrentIndex(0);

    // Preselect the stored model; a missing or unreadable row leaves group 1, entry 0.
    Preselection pre{1, 0, true};
    // For example, stored id 9 with type "M364" gives group 3, entry 3.
    if (const auto stored = ReadStoredModel(ConfigDbPath())) pre = PreselectFor(stored->InstrID, stored->InstrType);
    ChooseGroup(pre.group);
    // Every pair PreselectFor returns exists in the table, so the index names a real list entry.
    Combo1[pre.group]->setCurrentIndex(pre.entry);

    const int chosen = ChosenGroup();
    // Set here because ChooseGroup may have run no click. For example, preselecting group 1 finds
    // its button already checked.
    for (int g = 0; g < kGroupCount; ++g) Combo1[g]->setEnabled(g == chosen);
}

void frmKestrin::Option1_Click(int16_t Index) {
    // Each caption and list follows the clicked group: dark red and enabled for that group, black
    // and disabled for the rest.
    for (int g = 0; g < kGroupCount; ++g) {
        SetCaptionColor(g, g == Index);
        Combo1[g]->setEnabled(g == Index);
    }
}

void frmKestrin::cmdOK_Click() {
    const int g = ChosenGroup();
    // A list with no current item gives index -1, and no checked group gives -1. Either way
    // FindEntry returns null and nothing is written.
    const ModelEntry* entry = g >= 0 ? FindEntry(g, Combo1[g]->currentIndex()) : nullptr;
    if (!entry) {
        // Nothing that names a model: the stored row stays as it is.
        MsgBox(QStringLiteral("请先选择仪器型号！"), vbOKOnly | vbExclamation, QStringLiteral("提示"));
        return;
    }

    const QString path = ConfigDbPath();
    try {
        ReplaceInstrPara(path, entry->Row());
    } catch (...) {
        MsgBox(QStringLiteral("仪器型号没有保存：不能写入仪器配置文件\n%1\n原来的仪器型号保持不变。")
                   .arg(QDir::toNativeSeparators(path)),
               vbOKOnly | vbCritical, QStringLiteral("提示"));
        return;
    }

    // Only OK closes the window. Cancel leaves it open for another choice.
    if (MsgBox(QStringLiteral("您已经成功选择了仪器型号，是否要退出？"), vbOKCancel | vbExclamation,
               QStringLiteral("提示")) == vbOK)
        Unload();
}

void frmKestrin::cmdCancel_Click() { Unload(); }

void frmKestrin::closeEvent(QCloseEvent* e) {
    // The close box ends the program without writing anything.
    e->accept();
    // Only a window that is still the registered instance clears it and schedules its own
    // deletion.
    if (s_instance == this) {
        s_instance = nullptr;
        deleteLater();
    }
}
