#pragma once

#include "Quillet/Classes/WebView/FeedbackEmptyView.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace Quillet {

// The portal's error view: the library's retry image, a grey centred title and, when the host sets one, a retry
// button under it. Its height follows its content; the portal gives it its width and places it.
class FeedbackNetWorkErrorView final : public QWidget, public FeedbackEmptyView {
    Q_OBJECT
public:
    explicit FeedbackNetWorkErrorView(QWidget* parent = nullptr);

    QWidget* view() override { return this; }
    [[nodiscard]] bool isFullScreenEnable() const override { return isFullScreenEnable_; }
    void setFullScreenEnable(bool enable) override { isFullScreenEnable_ = enable; }
    [[nodiscard]] QPointF centerOffset() const override { return centerOffset_; }
    void setCenterOffset(QPointF offset) override;
    [[nodiscard]] double margin() const override { return margin_; }
    void setMargin(double margin) override;
    [[nodiscard]] double buttonMargin() const override { return buttonMargin_; }
    void setButtonMargin(double margin) override;
    [[nodiscard]] QLabel* reloadButtonImage() override { return image_; }
    [[nodiscard]] QLabel* reloadButtonTitle() override { return title_; }
    [[nodiscard]] QAbstractButton* retryButton() const override { return retryButton_; }
    void setRetryButton(QAbstractButton* button) override;

    [[nodiscard]] QSize sizeHint() const override;
    // The retry image of the library's own resources; empty when they are missing.
    [[nodiscard]] static QPixmap retryImage();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    [[nodiscard]] int titleHeight(int width) const;

    bool isFullScreenEnable_ = true;
    QPointF centerOffset_;
    double margin_ = 16;
    double buttonMargin_ = 16;
    QLabel* image_;
    QLabel* title_;
    QPointer<QAbstractButton> retryButton_;
};

} // namespace Quillet
