#pragma once

#include "Common/UI/BaseView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionState.h"

#include <QWidget>
#include <functional>

class MyLabel;
class SpinningIndicator;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The red notice over the sidebar while the home connection has failed or reconnects: a title, a hint, and a retry
// button with the count-down, replaced by a spinner while an attempt runs. It holds no timer of its own.
class HomeConnectionFailNoticeView final : public BaseView {
public:
    static constexpr int height = 110;

    explicit HomeConnectionFailNoticeView(QWidget* parent = nullptr);

    SpiltHomeConnectionState state = SpiltHomeConnectionState::error;
    void applyState();
    void updateCountDown(int64_t seconds);
    void setHint(const QString& text);
    std::function<void()> retryClickCallBack;
    void clickRetryConnectionButton();

    [[nodiscard]] MyLabel* subTitleLabel() const { return subTitleLabel_; }
    [[nodiscard]] Ruvane::MacButton* connectButton() const { return connectButton_; }
    [[nodiscard]] QWidget* loadingView() const { return loadingView_; }

protected:
    void draw(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Ruvane::ImageView* errorBgView_ = nullptr;
    MyLabel* mainTitleLabel_ = nullptr;
    MyLabel* subTitleLabel_ = nullptr;
    Ruvane::MacButton* connectButton_ = nullptr;
    BaseView* loadingView_ = nullptr;
    SpinningIndicator* loading_ = nullptr;
    MyLabel* loadingTitle_ = nullptr;
};
