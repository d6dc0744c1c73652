#include "Common/Popup/PopupViewController.h"

#include "Common/Popup/LayerAnimateView.h"
#include "Common/Popup/PopupAnimators.h"
#include "Common/Popup/PopupLayout.h"
#include "Common/Popup/PopupPanel.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/MacButton.h"

#include <QWidget>
#include <algorithm>

using Ruvane::MacButtonState;

namespace {
QPointer<PopupPanel> gSharedPanel;
}

PopupViewController::PopupViewController(QString title, std::optional<QString> subTitle_,
                                         std::optional<Ruvane::AttributedString> attributedSubTitle,
                                         bool isShowCloseButton_)
    : titleString(std::move(title)), subTitle(std::move(subTitle_)), attributedSubString(std::move(attributedSubTitle)),
      isShowCloseButton(isShowCloseButton_) {}

PopupViewController::PopupViewController(QWidget* customView_, bool isShowCloseButton_, double horizontalInset_,
                                         double verticalInset_)
    : horizontalInset(horizontalInset_), verticalInset(verticalInset_), customView(customView_),
      isShowCloseButton(isShowCloseButton_) {}

PopupPanel* PopupViewController::sharedPopupPanel() {
    // Made once and reused by every pop-up; made again only if the window it sat in took it down.
    if (!gSharedPanel) {
        gSharedPanel = new PopupPanel;
        auto holder = std::make_shared<BaseViewController>();
        if (auto* root = dynamic_cast<BaseView*>(holder->view()))
            root->setLayerBackgroundColor(QColor(Qt::transparent));
        gSharedPanel->setContentViewController(holder);
    }
    return gSharedPanel;
}

void PopupViewController::loadView() {
    auto* root = new LayerAnimateView;
    root->setLayerBackgroundColor(Colors::color_bg_0.color());
    setView(root);
}

bool PopupViewController::isActionSetValid(const std::vector<std::optional<PopUpActionStyle>>& styles) {
    if (styles.empty())
        return false;
    if (styles.size() == 2 && styles[0] == styles[1])
        return false;
    if (styles.size() == 1 && styles[0] == PopUpActionStyle::cancel)
        return false;
    return true;
}

std::vector<double> PopupViewController::buttonLefts(double cardWidth, int count) {
    std::vector<double> lefts;
    const double x0 = (cardWidth - (count * kButtonWidth + (count - 1) * kButtonGap)) / 2;
    for (int i = 0; i < count; ++i)
        lefts.push_back(x0 + i * (kButtonWidth + kButtonGap));
    return lefts;
}

PopupViewController::CardLayout PopupViewController::cardLayout(const CardContent& c) {
    CardLayout layout;
    const double width = c.customSize ? c.customSize->width + 2 * c.horizontalInset : kCardWidth;
    const double inner = width - 2 * c.horizontalInset;
    layout.title = {c.horizontalInset, c.verticalInset, inner, c.titleHeight};
    double lowest = layout.title.maxY();
    if (c.subtitleHeight) {
        layout.subtitle = Ruvane::Rect(c.horizontalInset, layout.title.maxY() + 16, inner, *c.subtitleHeight);
        lowest = layout.subtitle->maxY();
    }
    if (c.customSize) {
        const double height = c.customSize->height > 0 ? c.customSize->height : 200;
        layout.custom = Ruvane::Rect(c.horizontalInset, c.verticalInset, inner, height);
        lowest = layout.custom->maxY();
    }
    if (c.closeSize)
        layout.close = Ruvane::Rect(width - 10 - c.closeSize->width, 10, c.closeSize->width, c.closeSize->height);
    double height = c.customSize ? lowest : lowest + c.verticalInset;
    if (c.buttonCount > 0) {
        const double top = lowest + kButtonMargin;
        for (double left : buttonLefts(width, c.buttonCount))
            layout.buttons.push_back({left, top, kButtonWidth, kButtonHeight});
        height = top + kButtonHeight + kButtonMargin;
    }
    layout.card = {width, height};
    return layout;
}

void PopupViewController::setupViews() {
    auto* root = dynamic_cast<LayerAnimateView*>(view());
    root->setLayerBackgroundColor(Colors::B200.color());

    containerView_ = new LayerAnimateView(root);
    containerView_->setLayerBackgroundColor(Colors::color_bg_4.color());
    containerView_->setCornerRadius(8);

    titleLabel_ = new MyLabel(containerView_);
    titleLabel_->setStringValue(titleString);
    titleLabel_->setTextFont(appFont(20, QFont::DemiBold));
    titleLabel_->setTextColor(Colors::N100.color());
    titleLabel_->setAlignment(Qt::AlignLeft);
    titleLabel_->setMaximumNumberOfLines(0);

    if (subTitle || attributedSubString) {
        subTitleLabel_ = new MyLabel(containerView_);
        if (subTitle)
            subTitleLabel_->setStringValue(*subTitle);
        if (attributedSubString)
            subTitleLabel_->setAttributedStringValue(*attributedSubString);
        subTitleLabel_->setTextFont(appFont(16, QFont::Medium));
        subTitleLabel_->setTextColor(Colors::N200.color());
        subTitleLabel_->setAlignment(Qt::AlignLeft);
        subTitleLabel_->setMaximumNumberOfLines(0);
    }
    if (customView) {
        if (auto* layered = dynamic_cast<Ruvane::View*>(customView.data()))
            layered->layoutSubtreeIfNeeded();
        const QSize size = contentSizeOf(customView);
        customView->setParent(containerView_);
        customView->resize(size);
        customView->show();
    }
    if (isShowCloseButton) {
        closeButton_ = new Ruvane::MacButton(containerView_);
        closeButton_->setImage(assetImage("common_close_icon_normal"), MacButtonState::normal,
                               Ruvane::ImagePosition::imageOnly);
        closeButton_->setImage(assetImage("common_close_icon_hover"), MacButtonState::hover,
                               Ruvane::ImagePosition::imageOnly);
        closeButton_->setImage(assetImage("common_close_icon_active"), MacButtonState::active,
                               Ruvane::ImagePosition::imageOnly);
        closeButton_->addTarget(this, &PopupViewController::clickCloseButton);
        closeButton_->updateAppearance();
    }
    std::vector<std::optional<PopUpActionStyle>> styles;
    for (const auto& action : actions)
        styles.push_back(action->style);
    if (isActionSetValid(styles)) {
        for (const auto& action : actions) {
            Ruvane::MacButton* button = nullptr;
            if (action->style == PopUpActionStyle::confirm) {
                button = new MainButton(containerView_);
                button->addTarget(this, &PopupViewController::clickConfirmButton);
            } else {
                button = new SecondaryButton(containerView_);
                button->addTarget(this, &PopupViewController::clickCancelButton);
            }
            button->setButtonFont(appFont(16, QFont::Medium));
            button->setCornerRadius(6);
            button->setTitle(action->title.value_or(QString()), MacButtonState::normal);
            button->updateAppearance();
            actionButtons_.push_back(button);
        }
    }
    viewWillLayout();
}

PopupViewController::CardContent PopupViewController::currentContent() const {
    CardContent c;
    c.horizontalInset = horizontalInset;
    c.verticalInset = verticalInset;
    if (customView) {
        const QSize size = contentSizeOf(customView);
        c.customSize = Ruvane::Size{double(size.width()), double(size.height())};
    }
    const double width = c.customSize ? c.customSize->width + 2 * horizontalInset : kCardWidth;
    const int inner = static_cast<int>(width - 2 * horizontalInset);
    if (titleLabel_)
        c.titleHeight = titleLabel_->heightForWidth(inner);
    if (subTitleLabel_)
        c.subtitleHeight = subTitleLabel_->heightForWidth(inner);
    if (closeButton_) {
        const QSize size = closeButton_->sizeHint();
        c.closeSize = Ruvane::Size{double(size.width()), double(size.height())};
    }
    c.buttonCount = static_cast<int>(actionButtons_.size());
    return c;
}

void PopupViewController::viewWillLayout() {
    if (!containerView_)
        return;
    const CardLayout layout = cardLayout(currentContent());
    const QRect bounds = view()->rect();
    containerView_->setGeometry(
        Ruvane::toPixels(QRectF((bounds.width() - layout.card.width) / 2, (bounds.height() - layout.card.height) / 2,
                                layout.card.width, layout.card.height)));
    titleLabel_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.title)));
    if (subTitleLabel_ && layout.subtitle)
        subTitleLabel_->setGeometry(Ruvane::toPixels(Ruvane::toQt(*layout.subtitle)));
    if (customView && layout.custom)
        customView->setGeometry(Ruvane::toPixels(Ruvane::toQt(*layout.custom)));
    if (closeButton_ && layout.close)
        closeButton_->setGeometry(Ruvane::toPixels(Ruvane::toQt(*layout.close)));
    for (size_t i = 0; i < actionButtons_.size() && i < layout.buttons.size(); ++i)
        actionButtons_[i]->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.buttons[i])));
    if (auto* layered = dynamic_cast<Ruvane::View*>(customView.data()))
        layered->layoutSubtreeIfNeeded();
}

void PopupViewController::present(Ruvane::ViewController& page) {
    QWidget* pageView = page.view();
    view()->setGeometry(pageView->rect());
    setupViews();
    PopupPanel* panel = sharedPopupPanel();
    panel->setFrame(QRect(QPoint(0, 0), pageView->size()), true);
    QWidget* window = pageView->window();
    containerWindow_ = (window != pageView || pageView->isVisible()) ? window : nullptr;
    if (containerWindow_) {
        panel->setFrameOrigin(pageView == window ? QPoint(0, 0) : pageView->mapTo(window, QPoint(0, 0)));
        panel->addToWindow(containerWindow_);
    } else {
        panel->setFrameOrigin(QPoint(0, 0));
    }
    if (const auto& holder = panel->contentViewController())
        holder->present(shared_from_this(), std::make_shared<PopupAnimator>());
    panel->makeKeyAndOrderFront();
}

void PopupViewController::runAction(const std::shared_ptr<PopUpAction>& action) {
    double delay = 0;
    if (action->shouldDisMiss) {
        dismiss();
        delay = kDismissDelay;
    }
    auto run = [action] {
        if (action->handler)
            action->handler(*action, nullptr);
    };
    // Never inside the click itself.
    if (delay > 0)
        DispatchQueue::main().asyncAfter(delay, run);
    else
        DispatchQueue::main().async(run);
}

void PopupViewController::clickConfirmButton() {
    const auto it = std::find_if(actions.begin(), actions.end(),
                                 [](const auto& a) { return a->style == PopUpActionStyle::confirm; });
    if (it != actions.end())
        runAction(*it);
}

void PopupViewController::clickCancelButton() {
    const auto it = std::find_if(actions.begin(), actions.end(),
                                 [](const auto& a) { return a->style == PopUpActionStyle::cancel; });
    if (it != actions.end())
        runAction(*it);
}

void PopupViewController::clickCloseButton() {
    dismiss();
}
