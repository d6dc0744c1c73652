#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/KitAccessibility.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <functional>

class MyLabel;
namespace Ruvane {
class ImageView;
}

// A toolbar button of the transfer list: an icon and a title on a white rounded plate, as wide as its title
// needs. It acts on a release inside it; while disabled it swallows the pointer and runs nothing.
class FileTransferImageButton final : public BaseView, public AccessibleControl {
public:
    FileTransferImageButton(const QString& title, const QPixmap& image, const QPixmap& disableImage,
                            QWidget* parent = nullptr);

    std::function<void()> actionBlock;

    [[nodiscard]] bool isEnable() const { return isEnable_; }
    [[nodiscard]] bool isControlEnabled() const override { return isEnable_; }
    void setEnable(bool enabled);

    [[nodiscard]] const QColor& normalColor() const { return normalColor_; }
    [[nodiscard]] const QColor& pressColor() const { return pressColor_; }
    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }
    [[nodiscard]] MyLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] const QPixmap& normalImage() const { return normalImage_; }
    [[nodiscard]] const QPixmap& disableImage() const { return disableImage_; }

    void layoutSubviews() override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setupViews();

    const QColor normalColor_;
    const QColor pressColor_;
    bool isEnable_ = false;
    QPixmap normalImage_;
    QPixmap disableImage_;
    Ruvane::ImageView* imageView_ = nullptr;
    MyLabel* titleLabel_ = nullptr;
};
