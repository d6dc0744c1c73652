#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/NSLabelClickableLinks.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ConnectOtherViewModel;
class MainButton;
class MyLabel;
class RemoteCodeHistoryView;
class RemoteHelpInputTextField;
namespace Ruvane {
class Fade;
class MacButton;
} // namespace Ruvane

// The panel on which the user takes control of another device by its code and access password, with the codes
// entered before, an error line and a link to where the code is found. The attempt itself is its model's.
class ConnectOtherView final : public BaseView, public NSLabelClickableLinksDelegate {
public:
    static constexpr int kFieldWidth = 324;
    static constexpr int kFieldHeight = 60;
    static constexpr std::size_t kMaxLength = 9;
    static constexpr double kHistoryFade = 0.2;
    static constexpr double kErrorFade = 0.3;

    explicit ConnectOtherView(QWidget* parent = nullptr, std::shared_ptr<ConnectOtherViewModel> model = {});
    ~ConnectOtherView() override;

    // Hands the help page's address on; the default browser by default.
    std::function<void(const QUrl&)> openURL;

    [[nodiscard]] RemoteCodeHistoryView* historyView() const { return historyView_; }
    [[nodiscard]] MyLabel* sharedIdTitleLabel() const { return sharedIdTitleLabel_; }
    [[nodiscard]] MyLabel* codeTitleLabel() const { return codeTitleLabel_; }
    [[nodiscard]] RemoteHelpInputTextField* remoteIdInput() const { return remoteIdInput_; }
    [[nodiscard]] RemoteHelpInputTextField* remoteCodeInput() const { return remoteCodeInput_; }
    [[nodiscard]] MyLabel* errorLabel() const { return errorLabel_; }
    [[nodiscard]] NSLabelClickableLinks* getCodeHelp() const { return getCodeHelp_; }
    [[nodiscard]] MainButton* connectButton() const { return connectButton_; }
    [[nodiscard]] const std::shared_ptr<ConnectOtherViewModel>& model() const { return model_; }
    [[nodiscard]] bool isShowingError() const { return showingError_; }

    void showError(const std::optional<std::string>& message);
    void hideError();
    void showHistory();
    void hideHistory();
    void connect();
    void clickConnectButton();
    void toggleHistory(Ruvane::MacButton* button);

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void layoutSubviews() override;
    // Tab and Shift+Tab go from one field to the other and back.
    bool focusNextPrevChild(bool next) override;

private:
    void setupUI();
    void bindModel();
    // The page the panel sits on, which shows the loading box.
    [[nodiscard]] class BaseViewController* hostPage() const;

    std::shared_ptr<ConnectOtherViewModel> model_;
    RemoteCodeHistoryView* historyView_ = nullptr;
    MyLabel* sharedIdTitleLabel_ = nullptr;
    MyLabel* codeTitleLabel_ = nullptr;
    RemoteHelpInputTextField* remoteIdInput_ = nullptr;
    RemoteHelpInputTextField* remoteCodeInput_ = nullptr;
    MyLabel* errorLabel_ = nullptr;
    NSLabelClickableLinks* getCodeHelp_ = nullptr;
    MainButton* connectButton_ = nullptr;
    bool showingError_ = false;
    // Where the help link stands between its place under the fields (0) and under the error line (1).
    std::unique_ptr<Ruvane::Fade> helpSlide_;
};
