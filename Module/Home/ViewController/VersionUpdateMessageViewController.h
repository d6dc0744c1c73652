#pragma once

#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QPointer>
#include <QSize>
#include <functional>
#include <string>

// The sheet that presents new features after an update.
class VersionUpdateMessageViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{int(VersionUpdateMessagePaging::kPageWidth),
                                 int(VersionUpdateMessagePaging::kPageHeight)};
    // On a screen too low for kSize: the pictures cut, the dots and the buttons whole.
    static constexpr int kMinimumHeight = 260;

    VersionUpdateMessageViewController();
    ~VersionUpdateMessageViewController() override;

    [[nodiscard]] VersionUpdateMessageAlertView& alertView() const { return *alertView_; }
    void loadView() override;
    void viewDidLoad() override;

    // Opens a link of the alert; the program's browser by default.
    static void setLinkOpener(std::function<void(const std::string&)> opener);

private:
    QPointer<VersionUpdateMessageAlertView> alertView_;
};
