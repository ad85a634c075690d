#include "state/LampHours.h"

bool LoadLampHours() { return true; }
void AddLampHours() {}
void SaveLampHours() {}
