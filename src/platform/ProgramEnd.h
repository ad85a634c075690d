#pragma once
// Ending the program at once (the original's End statement): the event loop
// is left and no further event of any form runs.
#include <functional>

void EndProgram();
// Tests put their own action in place of leaving the event loop; an empty
// action restores the default.
void SetEndProgramAction(std::function<void()> action);
