#pragma once
// A temporary program folder for Kestrin with its configuration database,
// the window opened on it, and the script that answers its prompts.
#include "ConfigDb.h"
#include "support/PromptScript.h"
#include "selector/frmKestrin.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kestrintest {

inline const QString kDoneQuestion = QStringLiteral("您已经成功选择了仪器型号，是否要退出？");
inline const QString kTitle = QStringLiteral("提示");
inline constexpr int kDoneFlags = vbOKCancel | vbExclamation;

class KestrinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString DbPath() const;
    // A database with the standard schema and these InstrPara rows.
    void MakeDb(const std::vector<std::vector<QVariant>>& rows);
    // Opens (loads and shows) the window.
    frmKestrin& Open();
    // Presses a group's picture button and picks an entry of its list, as the operator does.
    void Choose(int group, int entry);
    // Presses "确定" and answers the closing question.
    void Confirm(int answer);
    // Runs the deferred deletion of a closed window.
    static void Flush();

    QTemporaryDir dir;
    PromptScript script;
    QString previousAppPath;
};

}  // namespace kestrintest
