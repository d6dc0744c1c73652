#include "Module/FileTransfer/View/FileTransferLoading/FileTransferRotatingView.h"

#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QEvent>
#include <QPointer>
#include <numbers>

namespace {

// Follows the superview's size; a child of the overlay, so it goes with it.
class EdgePin final : public QObject {
public:
    EdgePin(QWidget* overlay, QWidget* parent) : QObject(overlay), overlay_(overlay), parent_(parent) {
        parent->installEventFilter(this);
    }
    ~EdgePin() override {
        if (parent_)
            parent_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent_ && event->type() == QEvent::Resize && overlay_ && overlay_->parentWidget() == parent_)
            overlay_->setGeometry(parent_->rect());
        return false;
    }

private:
    QPointer<QWidget> overlay_;
    QPointer<QWidget> parent_;
};

} // namespace

FileTransferRotatingView::FileTransferRotatingView(QWidget* parent) : BaseView(parent) {}

void FileTransferRotatingView::startLoading() {
    Ruvane::ImageView* image = rotatingImage();
    if (!image)
        return;
    QPointer<Ruvane::ImageView> target(image);
    // Clockwise on screen.
    auto turn = Ruvane::Animation::repeating(kTurnDuration, Ruvane::Timing::linear, {[target](double t) {
                                                 if (target)
                                                     target->setRotation(-2 * std::numbers::pi * t);
                                             }});
    // No frames while the ring cannot be seen (a minimised or hidden window, a covered overlay).
    turn->drawsIn(image);
    image->addAnimation(kRotationKey, std::move(turn));
}

void FileTransferRotatingView::stopLoading() {
    Ruvane::ImageView* image = rotatingImage();
    if (!image || !image->animationForKey(kRotationKey))
        return;
    image->removeAnimation(kRotationKey);
    image->setRotation(0);
}

void FileTransferRotatingView::restartLoading() {
    needStartLoading = true;
    setNeedsDisplay();
}

bool FileTransferRotatingView::isLoading() const {
    const Ruvane::ImageView* image = rotatingImage();
    return image && image->animationForKey(kRotationKey);
}

void FileTransferRotatingView::pinToSuperviewEdges() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    for (QObject* child : children()) {
        if (auto* old = dynamic_cast<EdgePin*>(child))
            old->deleteLater();
    }
    setGeometry(parent->rect());
    new EdgePin(this, parent);
}

void FileTransferRotatingView::updateLayer() {
    BaseView::updateLayer();
    if (needStartLoading) {
        needStartLoading = false;
        startLoading();
    }
}

void FileTransferRotatingView::removeFromSuperview() {
    stopLoading();
    BaseView::removeFromSuperview();
}
