/*
 * Builds a white alert card in code, lays it out by hand and passes clicks on to three optional
 * callbacks. The constructor creates the child widgets once; configure then fills in the texts,
 * starts the picture load and settles whether one or two buttons show. Both configure and a resize
 * end in layoutViews, because the label heights depend on the text as well as on the width. The
 * picture comes through imageLoad and may arrive after configure has returned, so the card is
 * complete without it.
 */
#include "Module/Home/View/NewFeatureUpdateAlartView.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QPointer>

namespace {

using State = Ruvane::MacButton::State;
constexpr int kButtonWidth = 118;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 2;
constexpr int kRowBottom = 26;
constexpr int kTextInset = 40;
constexpr int kCloseSide = 32;

// Shared look of the title and the text: read-only, centred, at most two lines with the rest cut
// off at the tail.
CustomLabel* textLabel(QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(font);
    label->setTextColor(color);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setMaximumNumberOfLines(2);
    label->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    label->setEditable(false);
    label->setSelectable(false);
    return label;
}

// The title is set for the normal state only, while the background has a second picture for the
// active state. Title colours differ between the two buttons, so setupViews adds them afterwards.
Ruvane::MacButton* alertButton(QWidget* parent, const std::string& title, const char* normal, const char* light) {
    auto* button = new Ruvane::MacButton(parent);
    button->setButtonFont(appFont(13));
    button->setTitle(QString::fromStdString(title), State::normal);
    button->setBackgroundImage(assetImage(normal), State::normal, 1.0);
    button->setBackgroundImage(assetImage(light), State::active, 1.0);
    return button;
}

} // namespace

NewFeatureUpdateAlartView::NewFeatureUpdateAlartView(QWidget* parent) : BaseView(parent) {
    // Construction loads nothing, so a caller can still replace imageLoad between creating the
    // alert and calling configure.
    imageLoad = [](const std::string& url, std::function<void(std::optional<QImage>)> done) {
        RemoteImageLoader::shared().load(url, std::move(done));
    };
    setupViews();
}

// Must run before layoutViews, which uses the children without checking them for null.
void NewFeatureUpdateAlartView::setupViews() {
    setLayerBackgroundColor(QColor(Qt::white));
    setCornerRadius(7);
    imageView_ = new Ruvane::ImageView(this);
    textArea_ = new BaseView(this);
    titleLabel_ = textLabel(textArea_, appFont(16, QFont::DemiBold), Colors::grey1.color());
    contentLabel_ = textLabel(textArea_, appFont(13), hexColor(u"#606266"));
    buttonRow_ = new BaseView(this);
    // The titles given here are only defaults; configure sets them again.
    actionButton_ = alertButton(buttonRow_, Localizable::Alert::UpdateNotice::knowMore(),
                                "home_alert_version_action_btn_normal", "home_alert_version_action_btn_light");
    // Qt takes alpha as 0 to 255: int(0.85 * 255) cuts 216.75 down to 216.
    actionButton_->setTitleColor(QColor(0, 0, 0, int(0.85 * 255)), State::normal);
    cancelButton_ = alertButton(buttonRow_, Localizable::Alert::UpdateNotice::knew(),
                                "home_alert_version_cancel_btn_normal", "home_alert_version_cancel_btn_light");
    cancelButton_->setTitleColor(Qt::white, State::normal);
    cancelButton_->setTitleColor(QColor(255, 255, 255, int(0.8 * 255)), State::active);
    closeButton_ = new Ruvane::MacButton(this);
    closeButton_->setImage(assetImage("common_close_default"), State::normal, Ruvane::ImagePosition::imageOnly);
    closeButton_->setImage(assetImage("common_close_press"), State::hover, Ruvane::ImagePosition::imageOnly);

    actionButton_->addTarget(this, [this](Ruvane::MacButton&) { clickActionButton(); });
    cancelButton_->addTarget(this, [this](Ruvane::MacButton&) { clickCancelButton(); });
    closeButton_->addTarget(this, [this](Ruvane::MacButton&) { clickCloseButton(); });
    layoutViews();
}

void NewFeatureUpdateAlartView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    layoutViews();
}

// Works from the bottom up: the button row hangs from the lower edge, and the text area gets what
// is left between it and the picture. At 658 by 454 with two buttons the row is 238 wide at x 210,
// y 392, which leaves the text area 92 high.
void NewFeatureUpdateAlartView::layoutViews() {
    const int w = width();
    imageView_->setGeometry(0, 0, w, kPictureHeight);
    // One button: the cancel button takes the action button's place and the row shrinks to it.
    const int rowWidth = singleButton_ ? kButtonWidth : 2 * kButtonWidth + kButtonGap;
    buttonRow_->setGeometry((w - rowWidth) / 2, height() - kRowBottom - kButtonHeight, rowWidth, kButtonHeight);
    actionButton_->setGeometry(0, 0, kButtonWidth, kButtonHeight);
    cancelButton_->setGeometry(singleButton_ ? 0 : kButtonWidth + kButtonGap, 0, kButtonWidth, kButtonHeight);

    // A view lower than 362 would give a negative height here, hence the floor of zero.
    textArea_->setGeometry(0, kPictureHeight, w, std::max(0, buttonRow_->y() - kPictureHeight));
    const int textWidth = std::max(0, w - 2 * kTextInset);
    const int titleHeight = titleLabel_->heightForWidth(textWidth);
    const int contentHeight = contentLabel_->heightForWidth(textWidth);
    const int column = titleHeight + 10 + contentHeight;
    // Centres title, gap and text as one block, but never closer than 5 to the picture. In a 92
    // high area a block of 50 starts at 21; one of 84 would start at 4 and is moved to 5.
    const int top = std::max(5, (textArea_->height() - column) / 2);
    titleLabel_->setGeometry(kTextInset, top, textWidth, titleHeight);
    contentLabel_->setGeometry(kTextInset, top + titleHeight + 10, textWidth, contentHeight);
    closeButton_->setGeometry(0, 0, kCloseSide, kCloseSide);
    // The close button shares the top left corner with the picture, so it has to stay above it to
    // be seen and clicked.
    closeButton_->raise();
}

// A missing title or text becomes an empty string. A missing button title falls back to the
// localized default, but an empty cancel title is taken as it is. A missing or empty action title
// selects the one-button form.
void NewFeatureUpdateAlartView::configure(const std::optional<std::string>& imageUrl,
                                          const std::optional<std::string>& title,
                                          const std::optional<std::string>& content,
                                          const std::optional<std::string>& cancelTitle,
                                          const std::optional<std::string>& actionTitle) {
    contentLabel_->setStringValue(QString::fromStdString(content.value_or(std::string())));
    titleLabel_->setStringValue(QString::fromStdString(title.value_or(std::string())));
    actionButton_->setTitle(QString::fromStdString(actionTitle.value_or(Localizable::Alert::UpdateNotice::knowMore())),
                            State::normal);
    cancelButton_->setTitle(QString::fromStdString(cancelTitle.value_or(Localizable::Alert::UpdateNotice::knew())),
                            State::normal);
    // Without an address the picture already shown stays.
    if (imageUrl && !imageUrl->empty())
        loadImage(*imageUrl);
    // Once hidden the action button stays hidden, whatever a later configuration says.
    if (!actionTitle || actionTitle->empty()) {
        singleButton_ = true;
        actionButton_->hide();
    }
    // Needed even if the size is unchanged, since the new texts and singleButton_ both move
    // things.
    layoutViews();
}

void NewFeatureUpdateAlartView::loadImage(const std::string& url) {
    if (!imageLoad)
        return;
    // The load can finish after the alert has been deleted; the pointer is then null and the
    // result is dropped.
    QPointer<NewFeatureUpdateAlartView> weak = this;
    imageLoad(url, [weak](std::optional<QImage> image) {
        // A failed load leaves the band as it was.
        if (!weak || !image || image->isNull())
            return;
        // Scaled to fit inside the band with its proportions kept: 1316 by 400 becomes 658 by 200,
        // and 1000 by 1000 becomes 300 by 300.
        const QImage fitted = image->scaled(kWidth, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        weak->imageView_->setImage(QPixmap::fromImage(fitted));
    });
}

// Does nothing while no callback is set. The alert does not close itself on any of the three
// clicks, so that is up to the callback.
void NewFeatureUpdateAlartView::clickActionButton() {
    if (didClickActionButton)
        didClickActionButton();
}

void NewFeatureUpdateAlartView::clickCancelButton() {
    if (didClickCancelButton)
        didClickCancelButton();
}

void NewFeatureUpdateAlartView::clickCloseButton() {
    if (didClickCloseButton)
        didClickCloseButton();
}
