#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Assistance/ViewModel/AssistanceViewViewModel.h"

#include <QPointer>
#include <functional>
#include <memory>

class AssistanceView;

// The older assistance page, shown in a pop-up card; nothing in this program opens it.
class AssistanceViewController final : public BaseViewController, public DeviceAssistPage {
public:
    AssistanceViewController();
    ~AssistanceViewController() override;

    std::function<void()> closeAssistance;

    void loadView() override;
    void viewDidLoad() override;

    // DeviceAssistPage: this page has no connecting flag, only the look.
    void setConnecting(bool connecting) override;
    void historyDidChange(bool showHistoryButton) override;

    [[nodiscard]] AssistanceView* assistanceView() const;
    [[nodiscard]] AssistanceViewViewModel& viewModel() { return viewModel_; }

private:
    void close();

    QPointer<AssistanceView> assistanceView_;
    AssistanceViewViewModel viewModel_;
};
