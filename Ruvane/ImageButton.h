#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace Ruvane {

// A borderless button that shows only an image, and its alternate image while pressed.
class ImageButton : public QAbstractButton {
public:
    explicit ImageButton(QWidget* parent = nullptr);

    [[nodiscard]] const QPixmap& image() const { return image_; }
    void setImage(const QPixmap& image);
    [[nodiscard]] const QPixmap& alternateImage() const { return alternate_; }
    void setAlternateImage(const QPixmap& image);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
    QPixmap alternate_;
};

} // namespace Ruvane
