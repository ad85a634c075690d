#pragma once
// Names the program shows of itself.
namespace vyr {
inline constexpr const char* kProgramTitle = "Vyrwork原子荧光光度计工作软件 V7.62";
}
