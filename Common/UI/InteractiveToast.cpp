#include "Common/UI/InteractiveToast.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Resources/AssetImage.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/TextLayout.h"

#include <QPointer>
#include <cmath>

using Ruvane::MacButtonState;

namespace {
constexpr double kButtonHeight = 28;
constexpr double kCloseSide = 24;
} // namespace

InteractiveToast::InteractiveToast(QString alterTitle, QString buttonTitle, std::function<void()> buttonAction,
                                   std::function<void()> closeAction)
    : BaseView(nullptr), alterTitle_(std::move(alterTitle)), buttonTitle_(std::move(buttonTitle)),
      buttonAction_(std::move(buttonAction)), closeAction_(std::move(closeAction)) {
    QColor border(Qt::white);
    border.setAlphaF(0.2f);
    setBorder(border, 0.5);
    setLayerBackgroundColor(QColor(Qt::white));
    setCornerRadius(10);

    titleLabel_ = new CustomLabel(this);
    titleLabel_->setStringValue(alterTitle_);
    titleLabel_->setTextFont(appFont(16, QFont::Normal));
    titleLabel_->setTextColor(hexColor(u"#040B18"));

    button_ = new Ruvane::MacButton(this);
    button_->setCornerRadius(3);
    Ruvane::TextAttributes attributes;
    attributes.alignment = Qt::AlignHCenter;
    attributes.foregroundColor = hexColor(u"#3A7BFC");
    attributes.font = appFont(16, QFont::Medium);
    const Ruvane::AttributedString title(buttonTitle_, attributes);
    button_->setAttributedTitle(title, MacButtonState::normal);
    button_->setPlainAttributedTitle(title);
    button_->setBackgroundColor(hexColor(u"#DEEAFF"), MacButtonState::normal);
    button_->setBackgroundColor(hexColor(u"#B5D3FF"), MacButtonState::hover);
    button_->setBackgroundColor(hexColor(u"#8CB8FF"), MacButtonState::active);
    button_->addTarget(this, &InteractiveToast::clickActionButton);

    closeButton_ = new Ruvane::MacButton(this);
    closeButton_->setCornerRadius(4);
    closeButton_->addTarget(this, &InteractiveToast::clickCloseButton);
    closeButton_->setImage(assetImage("control_icon_close_new"), MacButtonState::normal,
                           Ruvane::ImagePosition::imageOnly);
    closeButton_->setBackgroundColor(QColor(0, 0, 0, 20), MacButtonState::hover);
    closeButton_->setBackgroundColor(QColor(0, 0, 0, 41), MacButtonState::active);
    closeButton_->updateAppearance();
}

double InteractiveToast::buttonTitleWidth() const {
    Ruvane::TextLayoutOptions options;
    options.defaultFont = appFont(16, QFont::Medium);
    return Ruvane::TextLayout(button_->appearance(Ruvane::MacButtonVariant::normal)
                                  .attributedTitle.value_or(Ruvane::AttributedString(buttonTitle_)),
                              options)
        .usedSize()
        .width;
}

InteractiveToast::Layout InteractiveToast::layoutFor(double height, Ruvane::Size title, double buttonTitleWidth) {
    Layout layout;
    layout.title = {20, (height - title.height) / 2, title.width, title.height};
    const double buttonWidth = buttonTitleWidth + 24;
    layout.button = {layout.title.maxX() + 12, (height - kButtonHeight) / 2, buttonWidth, kButtonHeight};
    layout.close = {layout.button.maxX() + 20, (height - kCloseSide) / 2, kCloseSide, kCloseSide};
    layout.width = layout.close.maxX() + 12;
    return layout;
}

QSize InteractiveToast::sizeHint() const {
    const QSize title = titleLabel_->sizeHint();
    const Layout layout = layoutFor(48, {double(title.width()), double(title.height())}, buttonTitleWidth());
    return {static_cast<int>(std::ceil(layout.width)), 48};
}

void InteractiveToast::layoutSubviews() {
    const QSize title = titleLabel_->sizeHint();
    const Layout layout = layoutFor(height(), {double(title.width()), double(title.height())}, buttonTitleWidth());
    titleLabel_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.title)));
    button_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.button)));
    closeButton_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.close)));
}

void InteractiveToast::clickActionButton() {
    QPointer<InteractiveToast> self(this);
    if (buttonAction_)
        buttonAction_();
    if (self)
        self->removeFromSuperview();
}

void InteractiveToast::clickCloseButton() {
    QPointer<InteractiveToast> self(this);
    if (closeAction_)
        closeAction_();
    if (self)
        self->removeFromSuperview();
}

void InteractiveToast::removeFromSuperview() {
    const bool wasShown = parentWidget() != nullptr;
    BaseView::removeFromSuperview();
    // Out of its superview nothing owns it; it may be here from a click still being delivered to one of its
    // buttons, so it goes once that is over.
    if (wasShown)
        deleteLater();
}
