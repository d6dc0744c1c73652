#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"

#include <QPixmap>

// The picture of an icon: the program's asset, or the desktop theme's icon for the type, with the program's own
// folder or file picture where the theme has none.
[[nodiscard]] QPixmap fileTransferIconImage(const FileTransferIcon& icon, int side);
