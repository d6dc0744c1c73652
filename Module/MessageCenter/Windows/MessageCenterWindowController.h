#pragma once

#include "Common/Tools/WindowInitLocation.h"
#include "Common/UI/BaseWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"

#include <functional>
#include <memory>
#include <string>

class BaseWebViewController;
class MessageCenterWindowController;

// The program's list of open message-centre windows, as the application keeps it.
struct MessageCenterWindowRegistry {
    std::function<void(MessageCenterWindowController* controller)> append;
    // Empties the whole list.
    std::function<void()> removeAll;
};

// The message centre: the service's message page in a window of its own, placed where it last stood for the
// device selected in the home window, and cleaned up when it closes.
class MessageCenterWindowController final : public BaseWindowController, public BaseWindowDelegate {
public:
    MessageCenterWindowController();
    ~MessageCenterWindowController() override;

    // Installed by the program.
    static MessageCenterWindowRegistry& programRegistry();

    std::string messageCenterURL;
    bool isFullScreen = false;
    // Set by the opener; run when the window closes.
    std::function<void()> windowIsClose;

    [[nodiscard]] const std::shared_ptr<BaseWebViewController>& contentVC() const { return contentVC_; }
    void restoreWindowPosition();
    void saveWindowInitLocation();

    void windowWillClose(BaseWindow& window) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowRecordDefaults recordStore_;
    WindowInitLocation windowInitLocation_{recordStore_};
    std::shared_ptr<BaseWebViewController> contentVC_;
    bool wasMinimized_ = false;
};
