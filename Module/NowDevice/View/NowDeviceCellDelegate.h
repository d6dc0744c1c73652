#pragma once

// The delegate lives with the page's models; this path stays for the views that name it here.
#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"
