#pragma once

#include <QWidget>
#include <memory>

class AppSettingViewModel;
class QVBoxLayout;

// The Settings page: one row per item of the model, redrawn whenever the model's rows change.
class AppSettingSwiftUIView final : public QWidget {
public:
    explicit AppSettingSwiftUIView(std::shared_ptr<AppSettingViewModel> viewModel, QWidget* parent = nullptr);

    [[nodiscard]] AppSettingViewModel& viewModel() const { return *viewModel_; }
    // The size that shows every row whole without scrolling: the rows' own widths and heights and the padding.
    [[nodiscard]] QSize fittingSize() const;

private:
    void rebuildRows();
    // Every change of the switch's value while its row is shown applies it, whatever made the change: the click,
    // the system's status answer or the revert of a refused change.
    void applyAutoStartChange(bool enabled);

    std::shared_ptr<AppSettingViewModel> viewModel_;
    QVBoxLayout* rows_ = nullptr;
    bool appliedAutoStart_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
