#include "Module/Home/View/MyConputer/MobileQRCodeView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/BottomCloseButton.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Panel.h"
#include "Ruvane/ViewController.h"

namespace {

// What stands for the view's window: the panel it lies in (a pop-up's), else its top-level window.
Ruvane::ViewController* windowContentViewController(const QWidget* view) {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        if (const auto* panel = dynamic_cast<const Ruvane::Panel*>(w))
            return panel->contentViewController().get();
        if (w->isWindow()) {
            for (QObject* child : w->children())
                if (auto* widget = qobject_cast<QWidget*>(child))
                    if (auto* controller = Ruvane::ViewController::owning(widget))
                        return controller;
            return nullptr;
        }
    }
    return nullptr;
}

MyLabel* label(QWidget* parent, int size, const char* color, const std::string& text) {
    auto* made = new MyLabel(parent);
    made->setTextFont(appFont(size));
    made->setTextColor(ColorAsset::named(color).color());
    made->setAlignment(Qt::AlignCenter);
    made->setStringValue(QString::fromStdString(text));
    return made;
}

} // namespace

MobileQRCodeView::MobileQRCodeView(QWidget* parent) : BaseView(parent), card_(new BaseView(this)) {
    titleLabel_ = label(card_, 14, "grey1", Localizable::Alert::downLoadMobile());
    icon_ = new Ruvane::ImageView(assetImage("icon_qr_scan"), card_);
    descrLabel_ = label(card_, 12, "grey3", Localizable::Alert::downLoadMobileDescr());
    qRCodeImageView_ = new Ruvane::ImageView(assetImage("MobileQRCode"), card_);
    card_->setLayerBackgroundColor(Colors::B500.color());
    card_->setCornerRadius(8);
    closeButton_ = makeBottomCloseButton(this);
    closeButton_->addTarget(this, [this](Ruvane::MacButton&) { clickClose(); });
    resize(kCardWidth, kCardHeight + 12 + 28);
}

void MobileQRCodeView::layoutSubviews() {
    card_->setGeometry((width() - kCardWidth) / 2, 0, kCardWidth, kCardHeight);
    const QSize title = titleLabel_->sizeHint();
    // Shifted right so that the icon and its gap on the left keep the pair centred.
    const int titleX = kCardWidth / 2 + 10 - title.width() / 2;
    titleLabel_->setGeometry(titleX, 20, title.width(), title.height());
    icon_->setGeometry(titleX - 6 - 13, 20 + (title.height() - 13) / 2, 13, 13);
    const QSize descr = descrLabel_->sizeHint();
    const int descrWidth = std::min(descr.width(), kCardWidth);
    descrLabel_->setGeometry((kCardWidth - descrWidth) / 2, 20 + title.height() + 4, descrWidth, descr.height());
    qRCodeImageView_->setGeometry((kCardWidth - 182) / 2, 75, 182, 182);
    closeButton_->setGeometry((width() - 28) / 2, kCardHeight + 12, 28, 28);
}

void MobileQRCodeView::clickClose() {
    Ruvane::ViewController* content = windowContentViewController(this);
    if (!content)
        return;
    const auto presented = content->presentedViewControllers();
    if (presented.empty())
        return;
    content->dismissViewController(presented.front().get());
}
