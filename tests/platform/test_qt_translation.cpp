// Qt's own dialogs and standard buttons read Chinese once Qt's translation is
// installed; a missing translation leaves them English and is no error.
#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Texts {
    QString lookIn, fileName, save, cancel;
};

// The texts as Qt's own widgets show them now.
Texts Shown()
{
    Texts t;
    QFileDialog fd(nullptr, QStringLiteral("保存文件"));
    fd.setOption(QFileDialog::DontUseNativeDialog, true);
    fd.setAcceptMode(QFileDialog::AcceptSave);
    if (auto* l = fd.findChild<QLabel*>(QStringLiteral("lookInLabel"))) t.lookIn = l->text();
    if (auto* l = fd.findChild<QLabel*>(QStringLiteral("fileNameLabel"))) t.fileName = l->text();
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    t.save = box.button(QDialogButtonBox::Save)->text();
    t.cancel = box.button(QDialogButtonBox::Cancel)->text();
    return t;
}

class QtTranslationTest : public ::testing::Test {
protected:
    void TearDown() override { RemoveQtTranslation(); }
};

} // namespace

TEST_F(QtTranslationTest, StandardDialogsAndButtonsReadChinese)
{
    const Texts english = Shown();
    ASSERT_EQ(english.lookIn, QStringLiteral("Look in:"));
    ASSERT_EQ(english.cancel, QStringLiteral("Cancel"));

    ASSERT_TRUE(InstallQtTranslation()) << "no qtbase_zh_CN.qm in " << QtTranslationsDir().toStdString();
    const Texts chinese = Shown();
    EXPECT_EQ(chinese.lookIn, QStringLiteral("查找范围："));
    EXPECT_EQ(chinese.fileName, QStringLiteral("文件名称(&N)："));
    EXPECT_EQ(chinese.save, QStringLiteral("保存"));
    EXPECT_EQ(chinese.cancel, QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));

    // Installed again (a second start of the window layer): still one
    // translation, which one removal takes out.
    ASSERT_TRUE(InstallQtTranslation());
    RemoveQtTranslation();
    EXPECT_EQ(Shown().cancel, QStringLiteral("Cancel"));
}

TEST_F(QtTranslationTest, MissingTranslationIsNoErrorAndChangesNothing)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(InstallQtTranslation(empty.path()));
    EXPECT_FALSE(InstallQtTranslation(empty.filePath(QStringLiteral("no-such-folder"))));
    EXPECT_EQ(Shown().cancel, QStringLiteral("Cancel"));

    // A translation already in place stays when a later load finds nothing.
    ASSERT_TRUE(InstallQtTranslation());
    EXPECT_FALSE(InstallQtTranslation(empty.path()));
    EXPECT_EQ(Shown().cancel, QStringLiteral("取消"));
}
