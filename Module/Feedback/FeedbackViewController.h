#pragma once

#include "Common/UI/BaseViewController.h"
#include "Quillet/FeedbackPath.h"

#include <QPointer>
#include <map>
#include <string>

class QWidget;
namespace Quillet {
class FeedbackWebViewController;
}

// The feedback window's page: the feedback portal at `path`, told which devices and which log collection its
// feedback belongs to.
class FeedbackViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 716;
    static constexpr int kHeight = 540;
    static constexpr int kPortalHeight = 508;

    FeedbackViewController() = default;

    [[nodiscard]] const Quillet::FeedbackPath& path() const { return path_; }
    // A path set once the page is built replaces the portal page with one at the new path.
    void setPath(Quillet::FeedbackPath path);
    [[nodiscard]] const std::string& logCollectId() const { return logCollectId_; }
    [[nodiscard]] QWidget* portal() const { return portal_; }

    void loadView() override;
    void initView();
    // The close button of a pop-up's top bar hosting this page.
    void closePopup();

private:
    void buildPortal();
    void configureErrorView(Quillet::FeedbackWebViewController& portal);

    Quillet::FeedbackPath path_ = Quillet::FeedbackPath::home();
    std::string logCollectId_;
    QPointer<QWidget> portal_;
};
