/*
 * A service dialog that sends one frame typed as three numbers and lists the reply bytes. The
 * constructor builds the widgets and wires each array element to its handler by index, and
 * Form_Load resets the fields to decimal entry. On send, the three entries are converted by
 * EntryValue and each must fit a byte. The data-frame command is only written, with no wait for a
 * reply. Any other command runs a full exchange through SendInstrumentCommand, and up to eight
 * reply bytes are shown in decimal.
 */
#include "link/Rs_Command.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/Link.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"

Rs_Command::Rs_Command()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Rs_Command");
    setWindowTitle(QStringLiteral("串行通信命令检测"));
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("输入"), this);
    Option1[0] = new VbOptionButton(QStringLiteral("10进制数"), Frame1);
    Option1[1] = new VbOptionButton(QStringLiteral("16进制数"), Frame1);
    auto* fl = new QHBoxLayout(Frame1);
    fl->addWidget(Option1[0]);
    fl->addWidget(Option1[1]);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("命令号"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("组别"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("数据/参数"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("发送:"), this), 1, 0);
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new VbTextBox(this);
        grid->addWidget(Text1[i], 1, i + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("接收:"), this), 2, 0);
    for (int i = 0; i < 8; ++i) {
        Text2[i] = new VbTextBox(this);
        Text2[i]->setLocked(true);
        // The eight reply boxes are read-only and sit in two rows of four: box i goes to row 2 +
        // i/4, column 1 + i%4, so box 5 lands in row 3, column 2.
        grid->addWidget(Text2[i], 2 + i / 4, 1 + i % 4);
    }

    OKButton = new QPushButton(QStringLiteral("发送"), this);
    CancelButton = new QPushButton(QStringLiteral("关闭"), this);
    OKButton->setDefault(true);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(OKButton);
    bl->addWidget(CancelButton);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addLayout(grid);
    main->addLayout(bl);

    // Each lambda captures its own index, so one handler serves every element of the array.
    for (int16_t i = 0; i < 2; ++i)
        connect(Option1[i], &VbOptionButton::Click, this, [this, i] { Option1_Click(i); });
    for (int16_t i = 0; i < 3; ++i)
        connect(Text1[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text1_KeyPress(i, k); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    setFixedSize(sizeHint());
}

// Every box is cleared and decimal entry is selected, whatever the previous opening left behind.
void Rs_Command::Form_Load() {
    for (auto* t : Text1) t->setText(QString());
    for (auto* t : Text2) t->setText(QString());
    Option1[0]->setValue(true);
    HexEntryMode = 0;
}

// Any index other than 0 selects hexadecimal entry.
void Rs_Command::Option1_Click(int16_t Index) { HexEntryMode = Index == 0 ? 0 : 1; }

void Rs_Command::Text1_KeyPress(int16_t, int16_t& KeyAscii) {
    const int k = KeyAscii;
    // The filter is the same in both modes: digits, a–f, A–F and backspace (8) pass. Any other key
    // is zeroed and beeps, so a decimal entry can still hold hex letters.
    const bool ok = (k >= '0' && k <= '9') || (k >= 'a' && k <= 'f') || (k >= 'A' && k <= 'F') || k == 8;
    if (!ok) {
        KeyAscii = 0;
        Beep();
    }
}

// The entry as a 16-bit number: decimal, or hexadecimal in that mode; an
// entry that does not convert counts as 0.
int16_t Rs_Command::EntryValue(int index) const {
    const QString t = Text1[index]->Text().trimmed();
    if (HexEntryMode == 1) {
        bool ok = false;
        // Hexadecimal entry: "FF" gives 255, while "10000" gives 65536, which is outside int16_t
        // and yields 0.
        const int v = t.toInt(&ok, 16);
        return (ok && v >= -32768 && v <= 32767) ? static_cast<int16_t>(v) : 0;
    }
    try {
        // Decimal entry: any exception from CIntText turns the entry into 0.
        return CIntText(t);
    } catch (...) {
        return 0;
    }
}

void Rs_Command::OKButton_Click() {
    // The wait runs window events, so both buttons stay disabled to keep a second send or a close
    // from starting mid-exchange.
    OKButton->setEnabled(false);
    CancelButton->setEnabled(false);
    for (auto* t : Text2) t->setText(QString());

    const int16_t command = EntryValue(0);
    const int16_t group = EntryValue(1);
    const int16_t data = EntryValue(2);
    vm.AbortFlag = 0;
    // Each value must lie in 0..255. For example, a group of 300 only shows the message, and
    // nothing is written.
    const bool fits = command >= 0 && command <= 255 && group >= 0 && group <= 255 && data >= 0 && data <= 255;
    if (!fits) {
        MsgBox(QStringLiteral("命令号、组别和数据/参数须在 0 到 255 之间！"), vbOKOnly | vbExclamation, QString());
    } else if (command == cmd::CmdDataFrame) {
        MsgBox(QStringLiteral("命令号74在这里不返回数据！"), vbOKOnly, QString());
        // The data-frame command is written without waiting for a reply; any exception from the
        // write is swallowed.
        try {
            WriteCommandFrame(static_cast<uint8_t>(command), static_cast<uint8_t>(group), data);
        } catch (...) {
        }
    } else {
        try {
            // A failed exchange leaves the reply boxes empty. Only the first eight bytes are
            // shown, however long the frame is. Exceptions such as a port that will not open or
            // LinkStopped are swallowed.
            const ReplyFrame r = SendInstrumentCommand(static_cast<uint8_t>(command), static_cast<uint8_t>(group), data);
            if (r) {
                vm.ReplyBuf = *r;
                for (int i = 0; i < r->size() && i < 8; ++i)
                    Text2[i]->setText(QString::number(static_cast<uint8_t>(r->at(i))));
            }
        } catch (...) {
        }
    }
    // The console may have been closed from inside the wait.
    if (Loaded() && &Get() == this) {
        OKButton->setEnabled(true);
        CancelButton->setEnabled(true);
    }
}

void Rs_Command::CancelButton_Click() {
    // The dialog's result is set to rejected before the form is unloaded.
    done(QDialog::Rejected);
    Unload();
}
