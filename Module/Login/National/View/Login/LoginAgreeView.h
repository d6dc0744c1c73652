#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/NSLabelClickableLinks.h"

#include <functional>

class CommonPopTopBar;
class CustomLabel;
namespace Ruvane {
class MacButton;
}

// The consent pop-up's content: the four documents as links, agree and disagree buttons, and Return anywhere in
// the program as agreement until the first choice. It reports the choice and leaves closing to its presenter.
class LoginAgreeView : public BaseView, public NSLabelClickableLinksDelegate {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 188;

    explicit LoginAgreeView(QWidget* parent = nullptr);
    ~LoginAgreeView() override;

    std::function<void()> hasAgree;
    std::function<void()> notAgree;
    // Opens a clicked document; the browser by default.
    std::function<void(const QUrl&)> openLink;

    [[nodiscard]] bool isListening() const { return localKeyboardMonitor_ != nullptr; }
    [[nodiscard]] CommonPopTopBar* topBar() const { return topBar_; }
    [[nodiscard]] NSLabelClickableLinks* protocolLabel() const { return protocolLabel_; }
    [[nodiscard]] Ruvane::MacButton* agreeButton() const { return agreen_; }
    [[nodiscard]] Ruvane::MacButton* disagreeButton() const { return noAgreen_; }

    void hasAgreenAction();
    void notAgreenAction();
    void startLocalMonitor();
    void stopListen();

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

private:
    class KeyMonitor;

    CommonPopTopBar* topBar_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    NSLabelClickableLinks* protocolLabel_ = nullptr;
    Ruvane::MacButton* agreen_ = nullptr;
    Ruvane::MacButton* noAgreen_ = nullptr;
    KeyMonitor* localKeyboardMonitor_ = nullptr;
};
