#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/DispatchQueue.h"
#include "Proto/RpcPairing.h"
#include "Resources/Localizable.h"
#include "Resources/LocalizedTable.h"

namespace {

// Long enough for the peer to have answered the echo, so the offer goes out at the peer's level.
constexpr double kClipboardOfferDelay = 0.5;
// Names are read, not glanced at: longer than the session's short notices.
constexpr double kLeftOutToastDuration = 4.0;

} // namespace

ClipboardManager& ControlStreamerModel::clipboard() {
    if (!clipboard_) {
        clipboard_ = ClipboardManager::make();
        clipboard_->setManagerDelegate(weak_from_this());
    }
    return *clipboard_;
}

void ControlStreamerModel::wireClipboard() {
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    handleClipboardRequest = [weak](const VexoPb_ClipboardRequest& request) {
        if (auto self = weak.lock())
            self->clipboard().dispatchClipRequest(request);
    };
    receiveSimpleText = [weak](const std::string& text) {
        if (auto self = weak.lock())
            self->clipboard().receiveRawText(text);
    };
}

void ControlStreamerModel::scheduleClipboardOffer() {
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kClipboardOfferDelay, [weak] {
        if (auto self = weak.lock())
            self->clipboard().sendCurrentClipboard();
    });
}

void ControlStreamerModel::sendClipboardMessage(const VexoPb_ClipboardResponse& response) {
    sendClipboardMessage(RpcPairing::clipboardAnswer(response));
}

std::optional<VexoPb_FeatureFlag> ControlStreamerModel::peerFeatureList() {
    return pbRpcManager().serverFeatureList();
}

std::optional<std::string> ControlStreamerModel::clipboardDeviceId() {
    return deviceId;
}

void ControlStreamerModel::sendClipboardText(const std::string& text) {
    auto owner = manager.lock();
    auto events = owner ? owner->controlEventManager() : nullptr;
    if (events)
        (void)events->sendTextData(text);
}

void ControlStreamerModel::clipboardFilesLeftOut(const std::vector<std::string>& names) {
    showClipboardFilesWarning(
        LocalizedTable::formatted("FileTrans.leftOut", FileTransferFileUntil::leftOutNames(names)));
}

void ControlStreamerModel::clipboardFilesNotUtf8(const std::vector<std::string>& names) {
    showClipboardFilesWarning(
        LocalizedTable::formatted("FileTrans.clipboardNotUtf8", FileTransferFileUntil::leftOutNames(names)));
}

void ControlStreamerModel::clipboardFilesRefused(const std::string& name) {
    showClipboardFilesWarning(LocalizedTable::formatted("FileTrans.clipboardNameNotAllowed", name));
}

void ControlStreamerModel::clipboardPictureTooLarge() {
    showClipboardFilesWarning(Localizable::Clipboard::pictureTooLarge());
}

void ControlStreamerModel::showClipboardFilesWarning(const std::string& text) {
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() == ControlDeviceWindowing::ContentPage::none)
        return;
    window->showToast(text, ControlDeviceWindowing::ToastLevel::warning, kLeftOutToastDuration, kToastOffset);
}
