#include "Module/FileTransfer/View/FileTransferLoading/FileTransferLoadingSupport.h"

#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <numbers>

namespace FileTransferLoadingSupport {

namespace {

// Follows the parent's size; lives as a child of the overlay, so it goes with it.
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

void startRotation(Ruvane::ImageView* image) {
    if (!image)
        return;
    QPointer<Ruvane::ImageView> target(image);
    // Clockwise on screen, like the turning images elsewhere in the program.
    auto turn = Ruvane::Animation::repeating(kTurnDuration, Ruvane::Timing::linear, {[target](double t) {
                                                 if (target)
                                                     target->setRotation(-2 * std::numbers::pi * t);
                                             }});
    image->addAnimation(kRotationKey, std::move(turn));
}

void stopRotation(Ruvane::ImageView* image) {
    if (!image || !image->animationForKey(kRotationKey))
        return;
    image->removeAnimation(kRotationKey);
    image->setRotation(0);
}

bool isRotating(const Ruvane::ImageView* image) {
    const auto animation = image ? image->animationForKey(kRotationKey) : nullptr;
    return animation && animation->isRunning();
}

void pinToEdges(QWidget* overlay) {
    QWidget* parent = overlay ? overlay->parentWidget() : nullptr;
    if (!parent)
        return;
    for (QObject* child : overlay->children()) {
        if (auto* old = dynamic_cast<EdgePin*>(child))
            old->deleteLater();
    }
    overlay->setGeometry(parent->rect());
    new EdgePin(overlay, parent);
}

} // namespace FileTransferLoadingSupport
