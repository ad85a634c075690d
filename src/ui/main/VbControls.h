#pragma once
// The window controls belong to the platform layer; kept for the includes
// that still name this place.
#include "platform/VbControls.h"
