#include "Module/FileTransfer/View/FileTransferImageButton.h"

#include "Common/UI/KitAccessibility.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

constexpr int kImageLeft = 7;
constexpr int kImageSide = 16;
constexpr int kTitleGap = 4;
constexpr int kTitleRight = 7;
constexpr int kHeight = 22;

} // namespace

FileTransferImageButton::FileTransferImageButton(const QString& title, const QPixmap& image,
                                                 const QPixmap& disableImage, QWidget* parent)
    : BaseView(parent), normalColor_(Qt::white), pressColor_(colorWithAlpha(hexColor(u"#EAEAEA"), 0.8)), normalImage_(image),
      disableImage_(disableImage) {
    KitAccessibility::setButton(this);
    setupViews();
    titleLabel_->setStringValue(title);
    imageView_->setImage(disableImage_);
    layoutSubviews();
}

void FileTransferImageButton::setupViews() {
    layer().cornerRadius = 5;
    layer().masksToBounds = true;
    setLayerBackgroundColor(normalColor_);
    setShadow(Ruvane::Shadow{colorWithAlpha(Qt::black, 0.3), QPointF(0, -0.5), 1});

    imageView_ = new Ruvane::ImageView(this);
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel_ = new MyLabel(this);
    titleLabel_->setTextFont(appFont(13));
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    isEnable_ = false;
    titleLabel_->setTextColor(colorWithAlpha(Qt::black, 0.25));
    imageView_->setImage(disableImage_);
}

void FileTransferImageButton::setEnable(bool enabled) {
    const bool changed = isEnable_ != enabled;
    isEnable_ = enabled;
    if (changed)
        KitAccessibility::enabledChanged(this);
    titleLabel_->setTextColor(colorWithAlpha(Qt::black, enabled ? 0.85 : 0.25));
    imageView_->setImage(enabled ? normalImage_ : disableImage_);
}

QSize FileTransferImageButton::sizeHint() const {
    return {kImageLeft + kImageSide + kTitleGap + titleLabel_->sizeHint().width() + kTitleRight, kHeight};
}

void FileTransferImageButton::layoutSubviews() {
    imageView_->setGeometry(kImageLeft, (height() - kImageSide) / 2, kImageSide, kImageSide);
    const int titleX = kImageLeft + kImageSide + kTitleGap;
    const int titleHeight = titleLabel_->sizeHint().height();
    titleLabel_->setGeometry(titleX, (height() - titleHeight) / 2, std::max(0, width() - kTitleRight - titleX),
                             titleHeight);
}

void FileTransferImageButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnable_ || event->button() != Qt::LeftButton)
        return;
    setLayerBackgroundColor(pressColor_);
}

void FileTransferImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void FileTransferImageButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnable_ || event->button() != Qt::LeftButton)
        return;
    QPointer<FileTransferImageButton> self(this);
    if (rect().contains(event->position().toPoint()) && actionBlock)
        actionBlock();
    if (self)
        setLayerBackgroundColor(normalColor_);
}
