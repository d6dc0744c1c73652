#pragma once

// Told when the pointer enters or leaves the transfer list's divider.
class FileTransferStatusTrackingProtocol {
public:
    virtual void enterStatusListView() = 0;
    virtual void exitStatusListView() = 0;

protected:
    ~FileTransferStatusTrackingProtocol() = default;
};
