/*
 * Draws one application as a card and reports clicks on its remove button. After appModel is set,
 * updateContent fills the icon, the name and the card colour, then lays the row out again because
 * the name's width follows its text. Pictures are loaded through callbacks that first check
 * whether the row still shows the item they were requested for. The card colour follows the
 * pointer and the item's isPressed flag, which the row's own events set and clear. The drag image
 * is a separate widget made from what the row shows at that moment.
 */
#include "Module/ManageApp/View/ManageAppTableViewCell.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

namespace {

constexpr int kCardInsetX = 20;
// Leaves a card 64 - 2 * 4 = 56 high, the height dragPreview also gives its card.
constexpr int kCardInsetY = 4;
constexpr int kRemoveSide = 24;
constexpr int kMinimumPreviewNameWidth = 90;
const char* const kDefaultIcon = "home_device_app_default_icon";

QColor named(const char* name) {
    return ColorAsset::named(name).color();
}

} // namespace

ManageAppTableViewCell::ManageAppTableViewCell(QWidget* parent) : BaseView(parent) {
    contentView_ = new BaseView(this);
    contentView_->setLayerBackgroundColor(named("Black_2"));
    contentView_->setCornerRadius(5);
    contentView_->setBorder(named("Black_6"), 1);
    dragIcon_ = new Ruvane::ImageView(assetImage("icon_app_dragble_black"), contentView_);
    // The handle, the picture and the name let the mouse through, so a press on them works as a
    // press on the row.
    dragIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    appImageView_ = new Ruvane::ImageView(contentView_);
    appImageView_->setCornerRadius(2);
    appImageView_->layer().masksToBounds = true;
    appImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    appNameLabel_ = new MyLabel(contentView_);
    appNameLabel_->setMaximumNumberOfLines(1);
    // A long name ends in an ellipsis, as in the add-applications rows.
    appNameLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    appNameLabel_->setTextFont(appFont(13));
    appNameLabel_->setTextColor(named("Black_90"));
    appNameLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    removeButton_ = new Ruvane::MacButton(contentView_);
    removeButton_->setObjectName("manageAppRemove");
    removeButton_->setCornerRadius(4);
    removeButton_->setImage(assetImage("icon_device_delete"), Ruvane::MacButtonState::normal,
                            Ruvane::ImagePosition::imageOnly);
    removeButton_->setBackgroundColor(Qt::transparent, Ruvane::MacButtonState::normal);
    removeButton_->setBackgroundColor(named("Black_3"), Ruvane::MacButtonState::hover);
    removeButton_->setBackgroundColor(named("Black_6"), Ruvane::MacButtonState::active);
    QPointer<ManageAppTableViewCell> weak(this);
    removeButton_->addTarget(this, [weak](Ruvane::MacButton&) {
        if (weak)
            weak->clickRemoveButton();
    });
    setMouseTracking(true);
    // The height is set first because the layout centres everything by it.
    resize(width(), kHeight);
    layoutSubviews();
}

void ManageAppTableViewCell::layoutSubviews() {
    // A row 400 wide gets a card of 360 by 56. The remove button then starts at 324 and the name
    // at 94, with room up to 328, which is 234 wide. A row too narrow for its insets gives zero
    // sizes, not negative ones.
    contentView_->setGeometry(kCardInsetX, kCardInsetY, std::max(0, width() - 2 * kCardInsetX),
                              std::max(0, height() - 2 * kCardInsetY));
    const int cardHeight = contentView_->height();
    const int cardWidth = contentView_->width();
    dragIcon_->setGeometry(10, (cardHeight - kIconSide) / 2, kIconSide, kIconSide);
    appImageView_->setGeometry(54, (cardHeight - kIconSide) / 2, kIconSide, kIconSide);
    const int removeLeft = cardWidth - 12 - kRemoveSide;
    removeButton_->setGeometry(removeLeft, (cardHeight - kRemoveSide) / 2, kRemoveSide, kRemoveSide);
    const int nameLeft = 54 + kIconSide + 8;
    // The name may run up to 20 short of the remove button's right edge, under the button if it must.
    const int nameRight = removeLeft + kRemoveSide - 20;
    // As wide as its text, within that room: the drag image is sized by it.
    const int nameWidth = std::clamp(appNameLabel_->sizeHint().width(), 0, std::max(0, nameRight - nameLeft));
    const int nameHeight = appNameLabel_->heightForWidth(nameWidth);
    appNameLabel_->setGeometry(nameLeft, (cardHeight - nameHeight) / 2, nameWidth, nameHeight);
}

void ManageAppTableViewCell::updateContent() {
    // A row without an item and an item without an address both get the default icon.
    const auto address = appModel ? appModel->iconURL() : std::nullopt;
    if (!address) {
        showAsset(kDefaultIcon);
    } else {
        QPointer<ManageAppTableViewCell> weak(this);
        // Held weakly so that a pending load does not keep the item alive. If the item is gone,
        // the comparison in the callback fails and the picture is dropped.
        const std::weak_ptr<ApplicationItemModel> requested = appModel;
        RemoteImageLoader::shared().load(*address, [weak, requested, url = *address](std::optional<QImage> image) {
            // A reused row that shows another item, or the same item at a new address, keeps what it shows.
            const auto shown = weak ? weak->appModel : nullptr;
            if (!shown || shown != requested.lock() || shown->iconURL() != url)
                return;
            // A failed load falls back to the default icon, but only after the check above, so it
            // cannot replace another item's picture.
            if (!image) {
                weak->showAsset(kDefaultIcon);
                return;
            }
            weak->iconAssetName_.clear();
            weak->appImageView_->setImage(QPixmap::fromImage(resizedToFit(*image, QSizeF(kIconSide, kIconSide))));
        });
    }
    // A missing name becomes an empty text, which clears the name left by the row's previous item.
    appNameLabel_->setStringValue(appModel && appModel->name ? QString::fromStdString(*appModel->name) : QString());
    // An icon-only button in every row: each is known by the application it removes.
    removeButton_->setAccessibleName(QStringLiteral("%1 %2").arg(
        QString::fromStdString(Localizable::Device::List::remove()), appNameLabel_->stringValue()));
    // Content refreshed during a press keeps the pressed colour.
    if (appModel)
        paintCard(appModel->isPressed ? "Black_6" : "Black_2");
    // Comes last because the new text changes the width the name asks for.
    layoutSubviews();
}

void ManageAppTableViewCell::showAsset(const QString& name) {
    iconAssetName_ = name;
    appImageView_->setImage(assetImage(name));
}

void ManageAppTableViewCell::paintCard(const char* colorName) {
    contentView_->setLayerBackgroundColor(named(colorName));
}

// The callback may take this row out of its table. The function being run belongs to the cell, so
// the cell must not be destroyed before it returns.
void ManageAppTableViewCell::clickRemoveButton() {
    if (removeCallBack)
        removeCallBack(*this);
}

// Built to the row's own size, so a point in the row is the same point in the picture. The parts
// are children of the returned widget and go with it.
std::unique_ptr<QWidget> ManageAppTableViewCell::dragPreview(int width, int height) const {
    auto preview = std::make_unique<BaseView>();
    // Everything around the card stays transparent in the grabbed picture.
    preview->setAttribute(Qt::WA_TranslucentBackground);
    preview->resize(width, height);
    // A name 60 wide is widened to 90, giving a card of 178; one 120 wide gives 208.
    const int nameWidth = std::max(kMinimumPreviewNameWidth, appNameLabel_->width());
    auto* card = new BaseView(preview.get());
    card->setLayerBackgroundColor(named("Brand_Brand1"));
    card->setCornerRadius(5);
    card->layer().masksToBounds = true;
    // The card starts at 62 and its icon 12 further in, at 74, which is where the row has its
    // icon: 20 + 54.
    card->setGeometry(62, (height - 56) / 2, nameWidth + 88, 56);
    auto* icon = new Ruvane::ImageView(appImageView_->image(), card);
    icon->setGeometry(12, 12, kIconSide, kIconSide);
    auto* name = new MyLabel(card);
    name->setMaximumNumberOfLines(1);
    name->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    name->setTextFont(appFont(13));
    name->setTextColor(named("White"));
    name->setStringValue(appNameLabel_->stringValue());
    name->setGeometry(56, 17, nameWidth, 22);
    return preview;
}

void ManageAppTableViewCell::enterEvent(QEnterEvent* event) {
    // A pressed card keeps its darker colour when the pointer enters.
    if (!appModel || !appModel->isPressed)
        paintCard("Black_3");
    BaseView::enterEvent(event);
}

void ManageAppTableViewCell::leaveEvent(QEvent* event) {
    // Leaving ends the pressed state even if the button is still held, so a later refresh paints
    // the normal colour.
    if (appModel)
        appModel->isPressed = false;
    paintCard("Black_2");
    BaseView::leaveEvent(event);
}

void ManageAppTableViewCell::mousePressEvent(QMouseEvent* event) {
    if (appModel)
        appModel->isPressed = true;
    paintCard("Black_6");
    // The base class goes first so that ignoring the event afterwards has the last word.
    BaseView::mousePressEvent(event);
    // The table under the row starts drags and tracks the selection.
    event->ignore();
}
