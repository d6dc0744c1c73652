/*
 * Passes each send on to the shared StreamerManager with the view's length beside it, through one
 * sender shared by the whole process.
 */
#include "Module/ControlEvent/ControlDataSending.h"

#include "Bridge/StreamerManager.h"

namespace {

class StreamerSender final : public ControlDataSending {
public:
    // The bridge's result is dropped, so the caller gets no sign of a failed send.
    void sendControlData(std::string_view text, uint64_t handle) override {
        (void)StreamerManager::share().sendControlData(text, text.size(), handle);
    }
    int32_t sendPbControlData(std::string_view data, uint64_t handle) override {
        return StreamerManager::share().sendPbControlData(data, data.size(), handle);
    }
    int32_t sendPbTextData(std::string_view data, uint64_t handle) override {
        return StreamerManager::share().sendPbTextData(data, data.size(), handle);
    }
    int32_t sendTextData(std::string_view text, uint64_t handle) override {
        return StreamerManager::share().sendTextData(text, text.size(), handle);
    }
};

} // namespace

std::shared_ptr<ControlDataSending> ControlDataSending::streamer() {
    // Built once on the first call; the static keeps its own reference.
    static auto sender = std::make_shared<StreamerSender>();
    return sender;
}
