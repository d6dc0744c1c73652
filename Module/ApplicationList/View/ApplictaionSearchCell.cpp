/*
 * Builds one row as an inner panel with icon, name and more button, and turns mouse input on it
 * into calls on the delegate. configure() stores the model, and the placeholder, disabled and
 * pinned checks read it back to decide what the row shows and accepts. Icons arrive
 * asynchronously: loadIcon() records the wanted address, and a reply counts only while that
 * address is still wanted. An event filter on the panel drives the press and release handlers and
 * remembers whether the pointer was inside, for the delayed recolouring.
 */
#include "Module/ApplicationList/View/ApplictaionSearchCell.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Module/ApplicationList/View/ApplicationListProtocol.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

using ButtonState = Ruvane::MacButtonState;

namespace {

constexpr int kPanelInset = 8;
constexpr int kContentInset = 12;
constexpr int kMoreSide = 24;
constexpr double kDimmedAlpha = 0.3;
const QString kDefaultIcon = QStringLiteral("home_device_app_default_icon");

// Pinned and unpinned rows have their own colour for each state. The normal case leaves the switch
// and shares the final return, which also serves a value outside the enumerators.
const QColor& panelColor(ApplictaionSearchCell::BackgroundState state, bool pinned) {
    switch (state) {
    case ApplictaionSearchCell::BackgroundState::hover:
        return pinned ? Colors::color_application_list_item_bg_pin_hover.color()
                      : Colors::color_application_list_item_bg_unpin_hover.color();
    case ApplictaionSearchCell::BackgroundState::pressed:
        return pinned ? Colors::color_application_list_item_bg_pin_click.color()
                      : Colors::color_application_list_item_bg_unpin_click.color();
    case ApplictaionSearchCell::BackgroundState::normal:
        break;
    }
    return pinned ? Colors::color_application_list_item_bg_pin_normal.color()
                  : Colors::color_application_list_item_bg_unpin_normal.color();
}

} // namespace

ApplictaionSearchCell::ApplictaionSearchCell(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ApplictaionSearchCell::setupViews() {
    setWantsLayer(true);
    background_ = new BaseView(this);
    background_->setCornerRadius(4);
    // The panel's mouse events are seen through eventFilter(); without this line the row would
    // neither hover nor open its application.
    background_->installEventFilter(this);
    appIcon_ = new Ruvane::ImageView(background_);
    appIcon_->setWantsLayer(true);
    // Icon and name let the mouse through, so a press on them reaches the panel. The more button
    // does not, and takes its own clicks.
    appIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    moreButton_ = new Ruvane::MacButton(background_);
    moreButton_->setAutoSetHeight(false);
    moreButton_->setImage(assetImage(QStringLiteral("application_list_more_normal")), ButtonState::normal,
                          Ruvane::ImagePosition::imageOnly);
    moreButton_->setImage(assetImage(QStringLiteral("application_list_more_hover")), ButtonState::hover,
                          Ruvane::ImagePosition::imageOnly);
    moreButton_->setImage(assetImage(QStringLiteral("application_list_more_click")), ButtonState::active,
                          Ruvane::ImagePosition::imageOnly);
    moreButton_->setImage(assetImage(QStringLiteral("application_list_more_normal")), ButtonState::disable,
                          Ruvane::ImagePosition::imageOnly);
    moreButton_->addTarget(this, &ApplictaionSearchCell::clickMoreButton);
    appName_ = new CustomLabel(background_);
    appName_->setWantsLayer(true);
    appName_->setTextFont(appFont(14, QFont::Normal));
    appName_->setTextColor(Colors::color_application_list_search_text.color());
    appName_->setMaximumNumberOfLines(1);
    appName_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    appName_->setStringValue(QString::fromStdString(Localizable::Home::Computer::name()));
    appName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateBackground(BackgroundState::normal);
    resize(width(), kHeight);
}

// Places everything from the row's size. At 300 wide and 52 high the panel is 284 wide, the icon
// sits at (12, 10), the more button at (248, 14), and the name runs from 56 to 236, so 180 wide.
void ApplictaionSearchCell::layoutSubviews() {
    background_->setGeometry(kPanelInset, 0, std::max(0, width() - 2 * kPanelInset), height());
    const int panelWidth = background_->width();
    const int panelHeight = background_->height();
    appIcon_->setGeometry(kContentInset, (panelHeight - kIconSide) / 2, kIconSide, kIconSide);
    moreButton_->setGeometry(panelWidth - kContentInset - kMoreSide, (panelHeight - kMoreSide) / 2, kMoreSide,
                             kMoreSide);
    const int nameLeft = kContentInset + kIconSide + kContentInset;
    const int nameRight = moreButton_->x() - kContentInset;
    appName_->setGeometry(nameLeft, appIcon_->y(), std::max(0, nameRight - nameLeft), kIconSide);
    // A layout pass asks again for an icon that has not arrived; one already shown is kept.
    const auto& application = cellModel_ ? cellModel_->application : nullptr;
    const auto address = application ? application->iconURL() : std::nullopt;
    // loadedIconAddress_ is filled only by a successful reply, so a pending or failed icon is
    // requested again here. With no address the test also holds and the default icon is set again;
    // a placeholder is turned away inside loadIcon().
    if (!address || *address != loadedIconAddress_)
        loadIcon();
}

bool ApplictaionSearchCell::isPlaceholder() const {
    return cellModel_ && cellModel_->normalCellStatus == ApplicationNormalCellStatus::preload;
}

bool ApplictaionSearchCell::isDisabled() const {
    return cellModel_ && cellModel_->normalCellStatus == ApplicationNormalCellStatus::disable;
}

bool ApplictaionSearchCell::isPinned() const {
    return cellModel_ && cellModel_->application && cellModel_->application->pinedAt.has_value();
}

void ApplictaionSearchCell::configure(const ApplictaionSearchCellModel& model) {
    // Stored before anything else, because isPinned(), isPlaceholder(), isDisabled() and
    // loadIcon() all read it.
    cellModel_ = model;
    setLayerBackgroundColor(isPinned() ? Colors::color_application_list_item_bg_pin_default.color()
                                       : Colors::color_application_list_item_bg_unpin_defalut.color());
    if (isPlaceholder()) {
        const QColor& block = Colors::color_application_list_item_icon_bg.color();
        appName_->setLayerBackgroundColor(block);
        appIcon_->setLayerBackgroundColor(block);
        moreButton_->hide();
        appIcon_->setImage(QPixmap());
        // With no wanted address, a reply still on its way for the previous application fails the
        // comparison in loadIcon() and cannot fill the block.
        shownIconAddress_.clear();
        loadedIconAddress_.clear();
        iconAssetName_.clear();
    } else {
        appName_->setLayerBackgroundColor(QColor(Qt::transparent));
        appIcon_->setLayerBackgroundColor(QColor(Qt::transparent));
        moreButton_->show();
    }
    loadIcon();
    // A reused row may still carry the hover or pressed colour of its last application, and its
    // pinned state may have changed.
    updateBackground(BackgroundState::normal);
    const auto& application = cellModel_->application;
    appName_->setStringValue(application && application->name ? QString::fromStdString(*application->name) : QString());
    const bool disabled = isDisabled();
    const double alpha = disabled ? kDimmedAlpha : 1.0;
    appIcon_->setAlphaValue(alpha);
    appName_->setAlphaValue(alpha);
    moreButton_->setAlphaValue(alpha);
    moreButton_->setEnabled(!disabled);
}

// Forgets both addresses, so a caller that still wants to be tied to one must set
// shownIconAddress_ again, as the failure branch in loadIcon() does.
void ApplictaionSearchCell::showAsset(const QString& name) {
    shownIconAddress_.clear();
    loadedIconAddress_.clear();
    iconAssetName_ = name;
    appIcon_->setImage(assetImage(name));
}

// shownIconAddress_ is what the row wants, loadedIconAddress_ what has arrived. Going from address
// A to B makes them B and empty; once B's picture comes, both are B. A late reply for A is
// dropped, because A is no longer wanted.
void ApplictaionSearchCell::loadIcon() {
    if (isPlaceholder())
        return;
    const auto& application = cellModel_ ? cellModel_->application : nullptr;
    const auto address = application ? application->iconURL() : std::nullopt;
    if (!address) {
        showAsset(kDefaultIcon);
        return;
    }
    // The same address again keeps loadedIconAddress_, so layout passes do not ask for a picture
    // that is already there.
    if (*address != shownIconAddress_)
        loadedIconAddress_.clear();
    shownIconAddress_ = *address;
    QPointer<ApplictaionSearchCell> weak(this);
    RemoteImageLoader::shared().load(*address, [weak, requested = *address](std::optional<QImage> image) {
        // A row reused for another application keeps what it shows now.
        if (!weak || weak->shownIconAddress_ != requested)
            return;
        if (!image) {
            weak->showAsset(kDefaultIcon);
            // showAsset() has just cleared the address. Putting it back keeps the row tied to this
            // request, while loadedIconAddress_ stays empty so that the next layout pass tries
            // again.
            weak->shownIconAddress_ = requested;
            return;
        }
        weak->iconAssetName_.clear();
        weak->loadedIconAddress_ = requested;
        weak->appIcon_->setImage(QPixmap::fromImage(resizedToFit(*image, QSizeF(kIconSide, kIconSide))));
    });
}

// The colour depends on the pinned flag of the current model, so this must run again after the
// model changes.
void ApplictaionSearchCell::updateBackground(BackgroundState state) {
    backgroundState_ = state;
    background_->setLayerBackgroundColor(panelColor(state, isPinned()));
}

void ApplictaionSearchCell::clickMoreButton() {
    if (isPlaceholder() || isDisabled())
        return;
    // Keeps its pressed look while the menu is open; the list puts it back when the menu closes.
    moreButton_->setButtonState(ButtonState::active);
    if (cellModel_ && cellModel_->application && delegate)
        delegate->clickSettings(cellModel_->application, moreButton_);
}

bool ApplictaionSearchCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != background_)
        return BaseView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        hasLastEvent_ = true;
        lastEventInside_ = true;
        if (!isPlaceholder() && !isDisabled())
            updateBackground(BackgroundState::hover);
        break;
    case QEvent::Leave:
        hasLastEvent_ = true;
        lastEventInside_ = false;
        if (!isPlaceholder() && !isDisabled())
            updateBackground(BackgroundState::normal);
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        hasLastEvent_ = true;
        lastEventInside_ = background_->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton)
            backgroundMouseDown();
        // Press and release end here, whichever button it was; Enter and Leave go on to the base
        // class.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        hasLastEvent_ = true;
        lastEventInside_ = background_->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton)
            backgroundMouseUp(mouse->position());
        return true;
    }
    default:
        break;
    }
    return BaseView::eventFilter(watched, event);
}

void ApplictaionSearchCell::backgroundMouseDown() {
    if (isPlaceholder() || isDisabled())
        return;
    updateBackground(BackgroundState::pressed);
    // Acted on at the press, as the list's rows have always done.
    if (cellModel_ && cellModel_->application && delegate)
        delegate->clickApplication(cellModel_->application);
}

// The point is in the panel's coordinates, as is the more button's geometry, so the two can be
// compared directly. A release outside the panel or over the more button schedules no recolouring.
void ApplictaionSearchCell::backgroundMouseUp(QPointF point) {
    if (isPlaceholder() || isDisabled())
        return;
    const QPoint at = point.toPoint();
    if (!background_->rect().contains(at) || moreButton_->geometry().contains(at))
        return;
    QPointer<ApplictaionSearchCell> weak(this);
    DispatchQueue::main().asyncAfter(kRecolourDelay, [weak] {
        if (!weak)
            return;
        const QWidget* top = weak->window();
        // A row outside any shown window counts as in the key window.
        const bool windowKey = !top->isVisible() || top->isActiveWindow();
        // Read when the delay ends, not at the release: if the pointer has left the panel in
        // between, the row turns normal. With no mouse event recorded, the pointer counts as
        // inside.
        const bool inside = !weak->hasLastEvent_ || weak->lastEventInside_;
        weak->updateBackground(windowKey && inside ? BackgroundState::hover : BackgroundState::normal);
    });
}
