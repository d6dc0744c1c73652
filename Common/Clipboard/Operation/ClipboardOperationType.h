#pragma once

// The kinds of clipboard operation, one queue each.
enum class ClipboardOperationType { receiveCopy, uploadCopy, uploadCopyFile, receiveCopyFile };

enum class ClipboardOperationResult { success, successWithData, failed };

enum class ClipboardOperationWriteFileStep { start, end, failed };

enum class ClipboardOperationWriteFileResult { success, failed, noSpace };

// `unknow` while a paste task runs.
enum class ClipboardFileReceiveCopyState { unknow, finish, failed, noSpace };
