#pragma once

#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <memory>

class ClipboardDelegate;
class ClipboardFileReceiveCopyModel;

// Asks the peer for the descriptor list of its file copy under a new task id of the receive model.
class ClipboardFileReceiveCopyProcess final {
public:
    ClipboardFileReceiveCopyProcess(std::weak_ptr<ClipboardDelegate> managerDelegate,
                                    std::weak_ptr<ClipboardFileReceiveCopyModel> fileReceiveModel);

    [[nodiscard]] Promise<VexoPb_ClipboardFileDescriptorListResponse> sendFileDescriptorListRequest();

private:
    std::weak_ptr<ClipboardDelegate> managerDelegate_;
    std::weak_ptr<ClipboardFileReceiveCopyModel> fileReceiveModel_;
};
