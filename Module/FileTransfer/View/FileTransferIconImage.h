#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"

#include <QPixmap>

// The picture of a row's icon at a size in points: one of our images, or the desktop's icon for the type or item.
[[nodiscard]] QPixmap fileTransferIconImage(const FileTransferIcon& icon, int size);
