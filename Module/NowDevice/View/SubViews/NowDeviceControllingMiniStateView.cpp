#include "Module/NowDevice/View/SubViews/NowDeviceControllingMiniStateView.h"

#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/FocusRing.h"
#include "Common/UI/HoverTracking.h"
#include "Extension/AppFont.h"
#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/View/SubViews/NowDeviceMaskedCornersView.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingMiniStateModel.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <numbers>

using Model = NowDeviceControllingMiniStateModel;

namespace {

constexpr int kCardRadius = 5;

QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(
        float(Ruvane::lerp(from.redF(), to.redF(), t)), float(Ruvane::lerp(from.greenF(), to.greenF(), t)),
        float(Ruvane::lerp(from.blueF(), to.blueF(), t)), float(Ruvane::lerp(from.alphaF(), to.alphaF(), t)));
}

CustomLabel* label(QWidget* parent, const QFont& font) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(font);
    made->setTextColor(nowDeviceColor("Brand_Brand2"));
    return made;
}

} // namespace

NowDeviceControllingMiniStateView::NowDeviceControllingMiniStateView(QWidget* parent) : BaseView(parent) {
    // The keyboard reaches the bar, and through it the list of controllers and their Disconnect buttons.
    setFocusPolicy(Qt::TabFocus);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (currentState_ == CustomViewState::hover)
            setState(CustomViewState::normal);
    });
    contentView_ = new BaseView(this);
    bgImageView_ = new NowDeviceMaskedCornersView(contentView_);
    bgImageView_->setPicture(assetImage(QStringLiteral("icon_top_controlled_bg")));
    bgImageView_->setCornerRadiusValue(kCardRadius);
    bgImageView_->setCornerMask(Model::cornerMask(false));
    computerImageView_ =
        new Ruvane::ImageView(assetImage(QStringLiteral("icon_top_controlled_computer")), bgImageView_);
    controlledTitleLabel_ = label(bgImageView_, appFont(17, QFont::DemiBold));
    controlledTitleLabel_->setStringValue(QString::fromStdString(Localizable::NowDevice::Controlled::top()));
    gapLine_ = new BaseView(bgImageView_);
    gapLine_->setLayerBackgroundColor(nowDeviceColor("Brand_Brand5_50"));
    controlledInfoDescLabel_ = label(bgImageView_, appFont(13));
    controlledInfoDescLabel_->setMaximumNumberOfLines(1);
    controlledInfoDescLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    arrowImageView_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_top_controlled_arrow")), bgImageView_);
    disconnectAllButton_ =
        CommonMainButton::make(bgImageView_, CommonMainButtonType::secondary,
                               QString::fromStdString(Localizable::NowDevice::Controlled::disconnectAll()));
    QObject::connect(disconnectAllButton_, &QPushButton::clicked, this, [this] { disconnectAll(); });
    // Presses on the card's parts reach the bar; the card itself passes them on as it ignores them.
    for (QWidget* passive : std::initializer_list<QWidget*>{computerImageView_, controlledTitleLabel_, gapLine_,
                                                            controlledInfoDescLabel_, arrowImageView_})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto look = Model::look(CustomViewState::normal, false);
    bgImageView_->setFill(nowDeviceColor(look->background));
    bgImageView_->setBorderLook(nowDeviceColor(look->borderColor), look->borderWidth);
}

void NowDeviceControllingMiniStateView::updateControlledInfo() {
    const auto description =
        Model::description(deviceModel.get(), deviceModel ? deviceModel->localDeviceID : std::string());
    if (!description)
        return;
    const QString text = QString::fromStdString(description->text);
    Ruvane::AttributedString attributed(text, {.font = appFont(13), .foregroundColor = nowDeviceColor("Brand_Brand2")});
    if (description->boldStart) {
        const auto start = int(QString::fromUtf8(description->text.data(), qsizetype(*description->boldStart)).size());
        const auto length = int(
            QString::fromUtf8(description->text.data() + *description->boldStart, qsizetype(description->boldLength))
                .size());
        attributed.addAttributes({.font = appFont(13, QFont::DemiBold)}, start, length);
    }
    description_ = attributed;
    layoutSubviews();
}

void NowDeviceControllingMiniStateView::showDescription(int width) {
    const QString& full = description_.string();
    // The card is one line high: a description longer than its room ends in an ellipsis instead of being cut.
    const QString shown = QFontMetrics(appFont(13, QFont::DemiBold)).elidedText(full, Qt::ElideRight, width);
    if (shown == full) {
        controlledInfoDescLabel_->setAttributedStringValue(description_);
        return;
    }
    if (shown.isEmpty()) {
        controlledInfoDescLabel_->setAttributedStringValue({});
        return;
    }
    const int kept = int(shown.size()) - 1;
    Ruvane::AttributedString elided(full.left(kept), description_.attributesAt(0));
    for (const auto& run : description_.runs())
        if (run.start < kept)
            elided.addAttributes(run.attributes, run.start, std::min(run.length, kept - run.start));
    elided.append(Ruvane::AttributedString(QString(QChar(0x2026)), description_.attributesAt(kept)));
    controlledInfoDescLabel_->setAttributedStringValue(elided);
}

void NowDeviceControllingMiniStateView::disconnectAll() {
    if (clickDisconnectAllCallBack)
        clickDisconnectAllCallBack();
}

int NowDeviceControllingMiniStateView::cornerMask() const {
    return bgImageView_->cornerMask();
}

void NowDeviceControllingMiniStateView::layoutSubviews() {
    contentView_->setGeometry(40, 0, std::max(0, width() - 80), height());
    // The keyboard's ring goes round the rounded card, not the page-wide strip that holds it.
    setProperty(FocusRing::kRingAreaProperty, contentView_->geometry());
    setProperty(FocusRing::kRingRadiusProperty, double(kCardRadius));
    const int w = contentView_->width();
    const int h = contentView_->height();
    bgImageView_->setGeometry(0, 0, w, h);
    computerImageView_->setGeometry(16, (h - 20) / 2, 20, 20);
    const QSize title = controlledTitleLabel_->sizeHint();
    controlledTitleLabel_->setGeometry(16 + 20 + 8, (h - title.height()) / 2, title.width(), title.height());
    const int gapLeft = controlledTitleLabel_->geometry().right() + 1 + 12;
    gapLine_->setGeometry(gapLeft, (h - 16) / 2, 1, 16);
    disconnectAllButton_->setGeometry(w - 44 - 92, (h - 22) / 2, 92, 22);
    arrowImageView_->setGeometry(w - 16 - 24, (h - 24) / 2, 24, 24);
    const int descLeft = gapLeft + 1 + 12;
    const int descWidth = std::max(0, disconnectAllButton_->x() - 2 - descLeft);
    showDescription(descWidth);
    const int descHeight = controlledInfoDescLabel_->sizeHint().height();
    controlledInfoDescLabel_->setGeometry(descLeft, (h - descHeight) / 2, descWidth, descHeight);
}

void NowDeviceControllingMiniStateView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (hover_->enter())
        setState(CustomViewState::hover);
}

void NowDeviceControllingMiniStateView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave())
        setState(CustomViewState::normal);
}

void NowDeviceControllingMiniStateView::mousePressEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    setState(CustomViewState::pressed);
}

void NowDeviceControllingMiniStateView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint point = bgImageView_->mapFrom(this, event->position().toPoint());
    if (!bgImageView_->rect().contains(point)) {
        setState(CustomViewState::normal);
        return;
    }
    setState(CustomViewState::hover);
    QPointer<NowDeviceControllingMiniStateView> weak(this);
    DispatchQueue::main().async([weak, point] {
        if (weak)
            weak->handleClick(point);
    });
}

void NowDeviceControllingMiniStateView::setState(CustomViewState state) {
    currentState_ = state;
    applyState();
}

void NowDeviceControllingMiniStateView::applyState() {
    const auto look = Model::look(currentState_, isExpand_);
    if (!look)
        return;
    const QColor fromBorder = bgImageView_->borderColor();
    const double fromWidth = bgImageView_->borderWidth();
    const QColor fromFill = bgImageView_->fill().value_or(QColor(Qt::transparent));
    const QColor toBorder = nowDeviceColor(look->borderColor);
    const QColor toFill = nowDeviceColor(look->background);
    const double toWidth = look->borderWidth;
    QPointer<NowDeviceMaskedCornersView> card(bgImageView_);
    if (lookAnimation_)
        lookAnimation_->cancel();
    Ruvane::AnimationGroup group(Model::kAnimationDuration);
    group.add([=](double t) {
        if (!card)
            return;
        card->setBorderLook(mix(fromBorder, toBorder, t), Ruvane::lerp(fromWidth, toWidth, t));
        card->setFill(mix(fromFill, toFill, t));
    });
    lookAnimation_ = group.run();
}

void NowDeviceControllingMiniStateView::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (!plain || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)) {
        BaseView::keyPressEvent(event);
        return;
    }
    event->accept();
    toggleExpand();
}

void NowDeviceControllingMiniStateView::handleClick(QPoint point) {
    if (disconnectAllButton_->geometry().contains(point)) {
        disconnectAll();
        return;
    }
    toggleExpand();
}

void NowDeviceControllingMiniStateView::toggleExpand() {
    isExpand_ = !isExpand_;
    KitAccessibility::expandedChanged(this);
    if (changeExpandStateCallBack)
        changeExpandStateCallBack();
    bgImageView_->setCornerMask(Model::cornerMask(isExpand_));
    rotateArrow(isExpand_);
}

void NowDeviceControllingMiniStateView::rotateArrow(bool expanded) {
    const double from = expanded ? 0 : std::numbers::pi;
    arrowTarget_ = expanded ? std::numbers::pi : 0;
    const double to = arrowTarget_;
    QPointer<Ruvane::ImageView> arrow(arrowImageView_);
    if (arrowAnimation_)
        arrowAnimation_->cancel();
    arrowAnimation_ = Ruvane::Animation::run(Model::kAnimationDuration, Ruvane::Timing::standard, {[=](double t) {
                                                 if (arrow)
                                                     arrow->setRotation(Ruvane::lerp(from, to, t));
                                             }});
}
