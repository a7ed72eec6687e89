#pragma once
// The lucky spinner's two screens, as the app registers them.
#include "session/modules.h"

namespace lobby {
modules::Screen SpinnerModule();         // Spinner_Hendler: the wheel
modules::Screen SpinnerRecordsModule();  // Spinner_Records: big wins, own spins, live feed
}  // namespace lobby
