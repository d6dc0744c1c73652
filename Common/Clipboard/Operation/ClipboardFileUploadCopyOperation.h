#pragma once

#include "Common/Clipboard/Operation/ClipboardBaseOperation.h"

// Sends the answer to one file-contents request of the peer: the chunk its task carries, or a failure when the
// task has none. Reports once and finishes.
class ClipboardFileUploadCopyOperation final : public ClipboardBaseOperation {
public:
    using ClipboardBaseOperation::ClipboardBaseOperation;

    static constexpr int kNoDataCode = 100005;

protected:
    void main() override;
};
