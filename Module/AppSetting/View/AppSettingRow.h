#pragma once

#include "Module/AppSetting/ViewModel/AppSettingViewModel.h"

#include <QFrame>

class QLabel;
class QToolButton;
class ScalableSwitch;

// One row of the Settings page: the launch-at-login switch with the close-behaviour menu, or the deletion entry.
class AppSettingRow final : public QFrame {
public:
    AppSettingRow(const AppSettingItem& setting, AppSettingViewModel& viewModel, QWidget* parent = nullptr);

    [[nodiscard]] ScalableSwitch* autoStartSwitch() const { return switch_; }
    [[nodiscard]] QToolButton* closeWindowMenu() const { return menuButton_; }
    [[nodiscard]] QToolButton* logoutButton() const { return logoutButton_; }

    // Shows the model's current switch state and menu choice.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildGeneralRow(const AppSettingItem& setting);
    void buildDeletionRow(const AppSettingItem& setting);

    AppSettingViewModel& viewModel_;
    ScalableSwitch* switch_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QToolButton* logoutButton_ = nullptr;
};
