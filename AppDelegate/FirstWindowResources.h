#pragma once

#include "Common/Common/ProductLineType.h"

// What building a root window draws and measures first: its images and the faces of its texts. Made ahead, while
// the launch waits for the answer of its update check, the window is on screen sooner once it is built.
namespace FirstWindowResources {

void prepareHomeWindow();
void prepareStartWindow(ProductLineType line);

} // namespace FirstWindowResources
