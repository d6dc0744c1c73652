#pragma once

#include "Common/UI/BaseView.h"

class ApplicationListProtocol;
class MyLabel;
namespace Ruvane {
class MacButton;
}

// The row that closes the application list: a line of text and a button that opens the remote desktop.
class ApplictaionSearchTirpsCell final : public BaseView {
public:
    static constexpr int kHeight = 168;

    explicit ApplictaionSearchTirpsCell(QWidget* parent = nullptr);

    ApplicationListProtocol* delegate = nullptr;

    void goToDestop();

    [[nodiscard]] MyLabel* topTirpsText() const { return topTirpsText_; }
    [[nodiscard]] Ruvane::MacButton* goToDesktopText() const { return goToDesktopText_; }

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupViews();

    MyLabel* topTirpsText_ = nullptr;
    Ruvane::MacButton* goToDesktopText_ = nullptr;
    int buttonWidth_ = 0;
};
