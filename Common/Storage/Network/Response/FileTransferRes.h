#pragma once

#include "Common/Storage/Network/Response/BaseConfigure.h"

// The file-transfer switch; coded exactly as BaseConfigure.
struct FileTransferRes : BaseConfigure {};
