#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionState.h"
#include "Platform/NotificationToken.h"

#include <QString>
#include <optional>
#include <vector>

class QLabel;
class QListView;

// The sidebar until the device pages arrive: the account's own devices with their online state, then this
// computer, and a line about the home connection while it is not up. A click on a device shows its page.
class SpiltHomeSidebarPlaceholderViewController final : public SpiltHomeBaseViewController {
public:
    SpiltHomeSidebarPlaceholderViewController();

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] SpiltHomePageType pageType() const override { return SpiltHomePageType::switchDevice; }
    void reloadData() override;
    void receiveHomeEvent(const SpiltHomeEvent& event) override;

    // The rows as shown: device name, then its state text.
    struct Row {
        QString title;
        QString state;
        bool selectable = false;
        std::shared_ptr<DeviceModel> device;
    };
    [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }
    void clickRow(size_t index);
    [[nodiscard]] QString connectionText() const;
    // Rebuilds the rows from the shared device data.
    void rebuild();

private:
    std::vector<Row> rows_;
    QListView* list_ = nullptr;
    QLabel* connection_ = nullptr;
    SpiltHomeConnectionState state_ = SpiltHomeConnectionState::connecting;
    std::optional<int64_t> errorCode_;
    std::optional<int64_t> countdown_;
    std::optional<NotificationToken> listToken_;
};
