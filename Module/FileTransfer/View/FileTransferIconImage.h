#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"

#include <QPixmap>
#include <QSize>

// The picture of a file-transfer icon fitted into a size: an asset of the program, or the desktop theme's icon for a
// type, falling back to the generic folder, drive or file picture and, without any theme, to the program's own.
[[nodiscard]] QPixmap fileTransferIconImage(const FileTransferIcon& icon, QSize fit);

// The desktop's folder picture fitted into a size; empty when the desktop has none.
[[nodiscard]] QPixmap systemFolderImage(QSize fit);
