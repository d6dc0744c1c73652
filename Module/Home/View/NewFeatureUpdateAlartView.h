#pragma once

#include "Common/UI/BaseView.h"

#include <QImage>
#include <functional>
#include <optional>
#include <string>

class CustomLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// A one-page alert announcing a new feature: a picture band, a title, a short text, one or two buttons and a close
// button over the picture. It only shows what it is given and reports which button was clicked.
class NewFeatureUpdateAlartView : public BaseView {
public:
    static constexpr int kWidth = 658;
    static constexpr int kHeight = 454;
    static constexpr int kPictureHeight = 300;

    using ImageLoad = std::function<void(const std::string& url, std::function<void(std::optional<QImage>)>)>;

    explicit NewFeatureUpdateAlartView(QWidget* parent = nullptr);

    std::function<void()> didClickActionButton;
    std::function<void()> didClickCancelButton;
    std::function<void()> didClickCloseButton;
    // Where pictures come from; the program's image loader unless a test replaces it.
    ImageLoad imageLoad;

    void configure(const std::optional<std::string>& imageUrl, const std::optional<std::string>& title,
                   const std::optional<std::string>& content, const std::optional<std::string>& cancelTitle,
                   const std::optional<std::string>& actionTitle);

    void clickActionButton();
    void clickCancelButton();
    void clickCloseButton();

    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] CustomLabel* contentLabel() const { return contentLabel_; }
    [[nodiscard]] Ruvane::MacButton* actionButton() const { return actionButton_; }
    [[nodiscard]] Ruvane::MacButton* cancelButton() const { return cancelButton_; }
    [[nodiscard]] Ruvane::MacButton* closeButton() const { return closeButton_; }
    [[nodiscard]] bool isSingleButton() const { return singleButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupViews();
    void layoutViews();
    void loadImage(const std::string& url);

    Ruvane::ImageView* imageView_ = nullptr;
    BaseView* textArea_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    CustomLabel* contentLabel_ = nullptr;
    BaseView* buttonRow_ = nullptr;
    Ruvane::MacButton* actionButton_ = nullptr;
    Ruvane::MacButton* cancelButton_ = nullptr;
    Ruvane::MacButton* closeButton_ = nullptr;
    bool singleButton_ = false;
};
