#include "Module/AddApp/View/AddAppTableViewCell.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>

namespace {

constexpr int kIconSide = 32;

} // namespace

AddAppTableViewCell::AddAppTableViewCell(QWidget* parent)
    : BaseView(parent), contentView_(new BaseView(this)), checkBoxIcon_(new Ruvane::ImageView(contentView_)),
      appImageView_(new Ruvane::ImageView(contentView_)), appNameLabel_(new MyLabel(contentView_)) {
    contentView_->setWantsLayer(true);
    contentView_->setCornerRadius(5);
    contentView_->setBorder(Colors::Black_6.color(), 1);
    setCardColor("Black_2");
    checkBoxImageName_ = "icon_checkbox_unselected_normal";
    checkBoxIcon_->setImage(assetImage(checkBoxImageName_));
    appImageView_->setCornerRadius(2);
    appImageView_->layer().masksToBounds = true;
    appNameLabel_->setTextFont(appFont(13));
    appNameLabel_->setTextColor(Colors::Black_90.color());
    appNameLabel_->setMaximumNumberOfLines(1);
    appNameLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    appNameLabel_->setAutoSetHeight(false);
    // The whole row takes the pointer: its parts must not swallow a press.
    for (QWidget* part : {static_cast<QWidget*>(contentView_), static_cast<QWidget*>(checkBoxIcon_),
                          static_cast<QWidget*>(appImageView_), static_cast<QWidget*>(appNameLabel_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AddAppTableViewCell::updateContent() {
    const auto address = appModel ? appModel->iconURL() : std::nullopt;
    if (!address) {
        requestedIcon_.reset();
        showDefaultIcon();
    } else {
        // A different application's picture must not stay up while this one's loads.
        if (requestedIcon_ != address)
            showDefaultIcon();
        requestedIcon_ = address;
        QPointer<AddAppTableViewCell> weak(this);
        RemoteImageLoader::shared().load(*address, [weak, requested = *address](std::optional<QImage> image) {
            // A row given another application since: its own load sets its icon.
            if (!weak || weak->requestedIcon_ != requested)
                return;
            const auto shown = weak->appModel ? weak->appModel->iconURL() : std::nullopt;
            if (shown != requested || !image) {
                weak->showDefaultIcon();
                return;
            }
            weak->iconImageName_.clear();
            weak->appImageView_->setImage(QPixmap::fromImage(resizedToFit(*image, QSizeF(kIconSide, kIconSide))));
        });
    }
    appNameLabel_->setStringValue(appModel && appModel->name ? QString::fromStdString(*appModel->name) : QString());
    applyPressedColor();
    setFocusPolicy(isTickable() ? Qt::StrongFocus : Qt::NoFocus);
}

void AddAppTableViewCell::showDefaultIcon() {
    iconImageName_ = kDefaultIcon;
    appImageView_->setImage(assetImage(iconImageName_));
}

void AddAppTableViewCell::applyPressedColor() {
    if (!appModel)
        return;
    setCardColor(appModel->isPressed && !isDisable ? "Black_6" : "Black_2");
}

void AddAppTableViewCell::updateCheckBox() {
    checkBoxImageName_ = isDisable   ? "icon_checkbox_selected_disable"
                         : isChoosed ? "icon_checkbox_selected_normal"
                                     : "icon_checkbox_unselected_normal";
    checkBoxIcon_->setImage(assetImage(checkBoxImageName_));
    setFocusPolicy(isTickable() ? Qt::StrongFocus : Qt::NoFocus);
    if (shownTicked_ != isTicked()) {
        shownTicked_ = isTicked();
        KitAccessibility::checkedChanged(this);
    }
}

void AddAppTableViewCell::setCardColor(const char* name) {
    cardColorName_ = name;
    contentView_->setLayerBackgroundColor(ColorAsset::named(name).color());
}

void AddAppTableViewCell::layoutSubviews() {
    contentView_->setGeometry(20, 4, std::max(0, width() - 40), std::max(0, height() - 8));
    const int middle = contentView_->height() / 2;
    checkBoxIcon_->setGeometry(14, middle - 12, 24, 24);
    appImageView_->setGeometry(44, middle - kIconSide / 2, kIconSide, kIconSide);
    const int nameLeft = 44 + kIconSide + 8;
    const int nameHeight = appNameLabel_->heightForWidth(std::max(0, contentView_->width() - 20 - nameLeft));
    appNameLabel_->setGeometry(nameLeft, middle - nameHeight / 2, std::max(0, contentView_->width() - 20 - nameLeft),
                               nameHeight);
}

void AddAppTableViewCell::enterEvent(QEnterEvent* event) {
    if (isDisable)
        return;
    if (!appModel || !appModel->isPressed)
        setCardColor("Black_3");
    BaseView::enterEvent(event);
}

void AddAppTableViewCell::leaveEvent(QEvent* event) {
    if (isDisable)
        return;
    if (appModel)
        appModel->isPressed = false;
    setCardColor(hasFocus() ? "Black_3" : "Black_2");
    BaseView::leaveEvent(event);
}

void AddAppTableViewCell::mousePressEvent(QMouseEvent* event) {
    // Taken in every case, so nothing behind the row acts on it.
    event->accept();
    if (isDisable || event->button() != Qt::LeftButton)
        return;
    if (appModel)
        appModel->isPressed = true;
    setCardColor("Black_6");
    if (onPress)
        onPress(*this);
}

void AddAppTableViewCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void AddAppTableViewCell::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        BaseView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        event->accept();
        if (isTickable() && onPress)
            onPress(*this);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        if (AddAppTableViewCell* next = neighbour(event->key() == Qt::Key_Down ? 1 : -1))
            next->setFocus(Qt::OtherFocusReason);
        return;
    default:
        BaseView::keyPressEvent(event);
    }
}

// The card lights up as under the pointer while the keyboard is on it, and its list scrolls it into view.
void AddAppTableViewCell::focusInEvent(QFocusEvent* event) {
    BaseView::focusInEvent(event);
    if (!appModel || !appModel->isPressed)
        setCardColor("Black_3");
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* scroller = qobject_cast<QScrollArea*>(parent)) {
            scroller->ensureWidgetVisible(this, 0, 0);
            break;
        }
}

void AddAppTableViewCell::focusOutEvent(QFocusEvent* event) {
    BaseView::focusOutEvent(event);
    if (!underMouse())
        applyPressedColor();
}

AddAppTableViewCell* AddAppTableViewCell::neighbour(int step) const {
    if (!parentWidget())
        return nullptr;
    std::vector<AddAppTableViewCell*> rows;
    for (QObject* child : parentWidget()->children())
        if (auto* row = dynamic_cast<AddAppTableViewCell*>(child); row && row->isVisibleTo(parentWidget()))
            rows.push_back(row);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    const auto at = std::find(rows.begin(), rows.end(), this);
    if (at == rows.end())
        return nullptr;
    for (auto it = at;;) {
        if (step > 0 ? ++it == rows.end() : it == rows.begin())
            return nullptr;
        if (step < 0)
            --it;
        if ((*it)->isTickable())
            return *it;
    }
}
