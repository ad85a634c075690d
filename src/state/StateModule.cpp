// The one instance of the shared state.
#include "state/VyrModule.h"

#include <new>

VyrModule vm;

void ResetModule()
{
    // Rebuild in place: the instance is far too large for a temporary.
    vm.~VyrModule();
    new (&vm) VyrModule();
}
