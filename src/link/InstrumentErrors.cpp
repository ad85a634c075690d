// Messages of the instrument's error codes.
#include "link/Link.h"

#include <map>

#include "platform/Prompt.h"
#include "state/VyrModule.h"

namespace {

// Codes 1..7: own texts on the sequential-injection models (15, 16).
const char* const kSeqPumpText[8] = {
    nullptr,
    "还原剂泵回零错误！",
    "还原剂泵高端保护！",
    "还原剂泵低端保护！",
    "自动进样器电源未开启！",
    "进样泵回零错误！\"",
    "进样泵高端保护！",
    "进样泵低端保护！",
};
// Models other than 15 and 16 use this table. Index 0 is never read, because only codes 1 to 7
// reach either table.
const char* const kPumpText[8] = {
    nullptr,
    "中断器回零错误!",
    "注射泵高端保护!",
    "注射泵低端保护!",
    "自动进样器电源未开启！",
    "注射泵回零错误！",
    "注射泵高端保护！",
    "注射泵低端保护！",
};

// The map is built once, on the first call, and kept for the life of the program.
const std::map<int, const char*>& OtherTexts() {
    static const std::map<int, const char*> m = {
        {11, "功能设定拨位开关位置错误！"},
        {12, "功能设定拨位开关位置错误！"},
        {20, "自动进样器同泵板间通讯失败！"},
        {21, "泵板同主机间通讯失败！"},
        {22, "自动进样器X向/Try转 回零错误！"},
        {23, "自动进样器X向高端保护错误！"},
        {24, "自动进样器X向低端保护错误！"},
        {25, "自动进样器Z向/Arm升 高端光藕错误，无法回零！"},
        {26, "自动进样器Z向低端光藕错误！"},
        {27, "自动进样器Y向/Arm转 回零错误！"},
        {28, "自动进样器X向/Try转 动作超时错误！"},
        {29, "自动进样器Y向/Arm转 动作超时错误，无法回零！"},
        {30, "自动进样器Z向/Arm升 低端光藕错误！"},
        {137, "注射泵A初始化错误！"},
        {138, "注射泵A错误命令！"},
        {139, "注射泵A参数错误！"},
        {140, "注射泵A指令序列错误！"},
        {142, "注射泵AEEROM错误！"},
        {143, "注射泵A未初始化！"},
        {145, "注射泵A活塞驱动过载错误！"},
        {146, "注射泵A阀过载！"},
        {147, "注射泵A活塞不允许移动错误！"},
        {148, "注射泵A工作超时错误！"},
        {150, "注射泵A通信错误！"},
        {151, "注射泵A命令溢出错误！"},
        {157, "注射泵B初始化错误！"},
        {158, "注射泵B错误命令！"},
        {159, "注射泵B参数错误！"},
        {160, "注射泵B指令序列错误！"},
        {162, "注射泵BEEROM错误！"},
        {163, "注射泵B未初始化！"},
        {165, "注射泵B活塞驱动过载错误！"},
        {166, "注射泵B阀过载！"},
        {167, "注射泵B活塞不允许移动错误！"},
        {168, "注射泵B工作超时错误！"},
        {170, "注射泵B通信错误！"},
        {171, "注射泵命令溢出错误！"},
        {224, "注射泵高端保护！"},
        {225, "注射泵低端保护！"},
        {226, "注射零位光耦故障！"},
        {238, "主机内泵板通迅失败！"},
        {255, "进样器通讯失败！"},
    };
    return m;
}

}  // namespace

QString InstrumentErrorText(uint8_t Code, int instrId) {
    // Codes 1 to 7 choose their text by model. For example, code 2 on model 15 reads from
    // kSeqPumpText, and on model 3 it reads from kPumpText.
    if (Code >= 1 && Code <= 7) {
        const bool seq = instrId == 15 || instrId == 16;
        return QString::fromUtf8(seq ? kSeqPumpText[Code] : kPumpText[Code]);
    }
    const auto& m = OtherTexts();
    const auto it = m.find(Code);
    // A code that is neither 1 to 7 nor in the map, such as 0 or 8, gives an empty string.
    return it == m.end() ? QString() : QString::fromUtf8(it->second);
}

void ShowInstrumentError(uint8_t Code) {
    const QString text = InstrumentErrorText(Code, vm.InstrID);
    // An empty text shows no box, so unknown codes pass silently.
    if (!text.isEmpty()) MsgBox(text, vbOKOnly, QString());
}
