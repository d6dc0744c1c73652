#pragma once

#include "Common/UI/BaseView.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlTopMenuDelegate;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// A drop-down list of choices of the top menu, one button each, exactly one shown selected. It reads the current
// choice when it is shown and reports a click on another choice to its delegate; carrying it out is the delegate's.
class SecondaryMenuBaseView : public BaseView {
public:
    SecondaryMenuBaseView(QStringList titles, bool canScroll, double buttonWidth, QWidget* parent = nullptr);

    ControlTopMenuDelegate* delegate = nullptr;
    int nowSelectedIndex = 0;
    std::optional<std::string> deviceIdentify;

    [[nodiscard]] const std::vector<QPushButton*>& buttons() const { return buttons_; }
    [[nodiscard]] bool isSelected(int index) const;
    void clickButton(QPushButton* sender);
    // Reads the device key of the window's session; subclasses then choose nowSelectedIndex.
    virtual void updateDeviceIdentify();

protected:
    void showEvent(QShowEvent* event) override;
    // As wide as the list of buttons after every layout pass.
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent* event) override;
    void setSelected(int index, bool selected);

private:
    QStringList titles_;
    bool canScroll_;
    double buttonWidth_;
    std::vector<QPushButton*> buttons_;
};
