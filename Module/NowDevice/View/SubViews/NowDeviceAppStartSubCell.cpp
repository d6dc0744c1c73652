#include "Module/NowDevice/View/SubViews/NowDeviceAppStartSubCell.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Common/UI/KitAccessibility.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceAppListModel.h"
#include "Resources/AssetImage.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

using Model = NowDeviceAppListModel;

namespace {

constexpr double kLookDuration = 0.15;

} // namespace

// The icon paints its own transparency instead of taking a layer effect: an effect inside the tile's hover effect
// is drawn by two painters at once and left out of place when the hover ends.
class NowDeviceAppStartSubCell::IconView final : public Ruvane::ImageView {
public:
    using Ruvane::ImageView::ImageView;
    [[nodiscard]] double alpha() const { return alpha_; }
    void setAlpha(double alpha) {
        alpha_ = alpha;
        update();
    }

protected:
    void draw(QPainter& painter) override {
        painter.setOpacity(painter.opacity() * alpha_);
        Ruvane::ImageView::draw(painter);
    }

private:
    double alpha_ = 1;
};

NowDeviceAppStartSubCell::NowDeviceAppStartSubCell(QWidget* parent) : BaseView(parent) {
    KitAccessibility::setButton(this);
    setWantsLayer(true);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (!isOffline_)
            setState(CustomViewState::normal);
    });
    appIcon_ = new IconView(this);
    appIcon_->setCornerRadius(2);
    appIcon_->layer().masksToBounds = true;
    appIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    appNameLabel_ = new CustomLabel(this);
    appNameLabel_->setMaximumNumberOfLines(2);
    // A name longer than the two lines ends in an ellipsis on the second.
    appNameLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    appNameLabel_->setAlignment(Qt::AlignHCenter);
    appNameLabel_->setTextFont(appFont(13));
    appNameLabel_->setTextColor(nowDeviceColor(Model::nameColor(false)));
    appNameLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(int(Model::kItemWidth), int(Model::kItemHeight));
}

void NowDeviceAppStartSubCell::configure(std::shared_ptr<ApplicationItemModel> item, bool isOffline) {
    data_ = std::move(item);
    appNameLabel_->setStringValue(data_ && data_->name ? QString::fromStdString(*data_->name) : QString());
    const auto address = data_ ? data_->iconURL() : std::nullopt;
    if (!address) {
        const auto name = Model::placeholderIconName(data_.get());
        showAsset(QString::fromUtf8(name.data(), qsizetype(name.size())));
    } else {
        QPointer<NowDeviceAppStartSubCell> weak(this);
        const std::weak_ptr<ApplicationItemModel> requested = data_;
        RemoteImageLoader::shared().load(*address, [weak, requested](std::optional<QImage> image) {
            // A tile reused for another item keeps what it shows now.
            if (!weak || requested.expired() || weak->data_ != requested.lock())
                return;
            if (!image) {
                weak->showAsset(QString::fromUtf8(Model::defaultIconName().data()));
                return;
            }
            weak->iconAssetName_.clear();
            weak->appIcon_->setImage(
                QPixmap::fromImage(resizedToFit(*image, QSizeF(Model::kIconSide, Model::kIconSide))));
        });
    }
    const bool wasOffline = isOffline_;
    isOffline_ = isOffline;
    if (wasOffline != isOffline_)
        KitAccessibility::enabledChanged(this);
    appNameLabel_->setTextColor(nowDeviceColor(Model::nameColor(isOffline_)));
    appIcon_->setAlpha(Model::tileIconAlpha(isOffline_));
    layoutSubviews();
}

Ruvane::ImageView* NowDeviceAppStartSubCell::appIcon() const {
    return appIcon_;
}

double NowDeviceAppStartSubCell::iconAlpha() const {
    return appIcon_->alpha();
}

void NowDeviceAppStartSubCell::showAsset(const QString& name) {
    iconAssetName_ = name;
    appIcon_->setImage(assetImage(name));
}

void NowDeviceAppStartSubCell::layoutSubviews() {
    const int side = int(Model::kIconSide);
    appIcon_->setGeometry((width() - side) / 2, 8, side, side);
    // The name hangs from 8 below the icon at the height of its own lines, so one-line and two-line names start
    // level; a label as tall as the rest of the tile would centre a single line lower.
    const int nameTop = 8 + side + 8;
    const int room = std::max(0, height() - nameTop);
    appNameLabel_->setGeometry(0, nameTop, width(), std::min(room, appNameLabel_->heightForWidth(width())));
}

void NowDeviceAppStartSubCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (hover_->enter() && !isOffline_)
        setState(CustomViewState::hover);
}

void NowDeviceAppStartSubCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave() && !isOffline_)
        setState(CustomViewState::normal);
}

void NowDeviceAppStartSubCell::mousePressEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Taken even offline, so the grid behind does not act on it.
    event->accept();
    if (!isOffline_)
        setState(CustomViewState::pressed);
}

void NowDeviceAppStartSubCell::mouseReleaseEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (isOffline_)
        return;
    if (!rect().contains(event->position().toPoint())) {
        setState(CustomViewState::normal);
        return;
    }
    setState(CustomViewState::hover);
    launch();
}

void NowDeviceAppStartSubCell::launch() {
    const auto info = Model::launchInfo(data_.get());
    if (info && startApp)
        startApp(*info);
}

void NowDeviceAppStartSubCell::setState(CustomViewState state) {
    currentState_ = state;
    applyState();
}

void NowDeviceAppStartSubCell::applyState() {
    const auto look = Model::tileLook(currentState_);
    if (!look) {
        appIcon_->setAlpha(Model::tileIconAlpha(true));
        appNameLabel_->setTextColor(QColor::fromRgbF(0, 0, 0, 0.35f));
        return;
    }
    const double fromScale = layerEffect()->scale();
    const double fromAlpha = alphaValue();
    QPointer<NowDeviceAppStartSubCell> weak(this);
    if (animation_)
        animation_->cancel();
    Ruvane::AnimationGroup group(kLookDuration);
    group.add([weak, fromScale, fromAlpha, to = *look](double t) {
        if (!weak)
            return;
        weak->layerEffect()->setScale(Ruvane::lerp(fromScale, to.scale, t));
        weak->setAlphaValue(Ruvane::lerp(fromAlpha, to.alpha, t));
    });
    animation_ = group.run();
}
