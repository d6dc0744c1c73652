/*
 * Builds the update page and places its parts by fixed offsets from the page's top and width.
 * configWithViewModel fills the page from the model and subscribes to its status, while the
 * progress bar subscribes for itself. A click on the control button goes to the model's
 * toggleDownload, and the button changes only when the resulting status comes back through the
 * observer. A click on the web-site line goes through didClickLink to openWebsite.
 */
#include "updater/View/UpdaterView.h"

#include "Common/Log/Log.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "updater/AppInfo.h"
#include "updater/View/DownloadingBar.h"
#include "updater/ViewModel/DownloadViewModel.h"

#include <QDesktopServices>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

namespace VelkorUpdater {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The text keeps 18 points from the box's sides and 20 from its top and bottom.
void applyTextInset(QTextEdit& edit) {
    // The document margin is stored in the same root frame, so it is cleared before the frame's
    // format is read and its four sides are set.
    QTextDocument* document = edit.document();
    document->setDocumentMargin(0);
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    format.setLeftMargin(18);
    format.setRightMargin(18);
    format.setTopMargin(20);
    format.setBottomMargin(20);
    // frameFormat() returned a copy; the margins take effect only when it is written back.
    document->rootFrame()->setFrameFormat(format);
}

// Used both to build the link and to recognise a click on it, so the two agree on the text.
QString websiteHost() {
    return AppInfo::isOversea() ? UpdaterView::kOverseaWebsiteHost : UpdaterView::kWebsiteHost;
}

} // namespace

UpdaterView::UpdaterView(const QRect& frame, QWidget* parent) : BaseView(parent) {
    // The frame is set first because setupViews ends with a layout that reads width() and
    // height(). The widget is still hidden here, so Qt holds its resize event back until it is
    // shown, when the children exist.
    setGeometry(frame);
    setupViews();
}

void UpdaterView::setupViews() {
    rocketImage_ = new Ruvane::ImageView(assetImage("updater_rocket_image"), this);

    titleLabel_ = new CustomLabel(this);
    titleLabel_->setTextFont(appFont(20));
    titleLabel_->setTextColor(Colors::color_text_title.color());
    titleLabel_->setStringValue(text(Localizable::Updater::title()));

    subTitleLabel_ = new CustomLabel(this);
    subTitleLabel_->setTextFont(appFont(14));
    subTitleLabel_->setTextColor(Colors::color_text_sub_title.color());
    subTitleLabel_->setStringValue(text(Localizable::Updater::pleaseUpdateVersion()));

    // The box draws the rounded background and the text view stays clear over it, so the corners show; the text's
    // insets keep it off them.
    auto* box = new BaseView(this);
    box->setWantsLayer(true);
    box->setCornerRadius(8);
    box->setLayerBackgroundColor(Colors::color_bg_change_log.color());
    changeLogContainer_ = box;
    changeLog_ = new QTextEdit(box);
    changeLog_->setReadOnly(true);
    changeLog_->setFrameShape(QFrame::NoFrame);
    changeLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    changeLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    changeLog_->setFont(appFont(13));
    QPalette palette = changeLog_->palette();
    // Base and Window are both cleared, and automatic filling is turned off below for the viewport
    // and the edit; an opaque fill would cover the rounded corners of the box.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Colors::color_text_change_log.color());
    changeLog_->setPalette(palette);
    changeLog_->viewport()->setAutoFillBackground(false);
    changeLog_->setAutoFillBackground(false);

    // DownloadingBar's constructor takes no parent; setParent makes the page its owner, which
    // deletes it with its other children.
    downloadingBar_ = new DownloadingBar();
    downloadingBar_->setParent(this);

    controlButton_ = new Ruvane::MacButton(this);
    controlButton_->setCornerRadius(4);
    controlButton_->setAlignment(Qt::AlignCenter);
    controlButton_->setButtonFont(appFont(16));
    using State = Ruvane::MacButton::State;
    controlButton_->setBackgroundColor(Colors::color_main_button_bg_normal.color(), State::normal);
    controlButton_->setBackgroundColor(Colors::color_main_button_bg_hover.color(), State::hover);
    controlButton_->setBackgroundColor(Colors::color_main_button_bg_click.color(), State::active);
    controlButton_->setBackgroundColor(Colors::color_main_button_bg_disable.color(), State::disable);
    controlButton_->setTitleColor(Colors::color_main_button_title_normal.color(), State::normal);
    controlButton_->setTitleColor(Colors::color_main_button_title_disable.color(), State::disable);
    controlButton_->setIgnoresMultiClick(true);
    controlButton_->setTitle(text(Localizable::Updater::pause()), State::normal);
    controlButton_->addTarget(this, &UpdaterView::clickControlButton);
    controlButton_->updateAppearance();

    setupWebsiteLabel();
    // Needs the web-site label as well, since layoutSubviews uses the child pointers without
    // checking them.
    layoutSubviews();
}

void UpdaterView::setupWebsiteLabel() {
    websiteLabel_ = new NSLabelClickableLinks(this);
    const QString host = websiteHost();
    const QString line = text(Localizable::Updater::website()) + host;
    Ruvane::TextAttributes base;
    base.font = appFont(12);
    base.foregroundColor = Colors::color_text_website_normal.color();
    Ruvane::AttributedString attributed(line, base);
    Ruvane::TextAttributes link;
    link.foregroundColor = Colors::color_text_website_hight.color();
    link.link = Ruvane::Link{host, host};
    attributed.addAttributes(link, int(line.indexOf(host)), int(host.size()));
    websiteLabel_->setAttributedStringValue(attributed);
    websiteLabel_->setClickableDelegate(this);
    // The overseas line keeps the label's place so the button stays where it is.
    if (AppInfo::isOversea()) {
        QSizePolicy policy = websiteLabel_->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        websiteLabel_->setSizePolicy(policy);
        websiteLabel_->hide();
    }
}

void UpdaterView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    layoutSubviews();
}

// Works from top to bottom, each block starting where the one above ends. With a bar 29 high, the
// bar starts at 176 + 120 + 20 = 316, the button at 316 + 29 + 26 = 371 and the web-site line at
// 371 + 40 + 14 = 425. On a page 480 high that line gets 480 - 32 - 425 = 23. The limits at 0 keep
// a small page from producing negative sizes.
void UpdaterView::layoutSubviews() {
    const int w = width();
    const QSize rocket = rocketImage_->sizeHint();
    rocketImage_->setGeometry(40, 57, rocket.width(), rocket.height());
    titleLabel_->setGeometry(120, 76, std::max(0, w - 160), titleLabel_->sizeHint().height());
    subTitleLabel_->setGeometry(120, 116, std::max(0, w - 160), subTitleLabel_->sizeHint().height());
    changeLogContainer_->setGeometry(40, 176, std::max(0, w - 80), 120);
    changeLog_->setGeometry(changeLogContainer_->rect());
    const int barTop = 176 + 120 + 20;
    const int barHeight = downloadingBar_->sizeHint().height();
    downloadingBar_->setGeometry(40, barTop, std::max(0, w - 80), barHeight);
    const int buttonTop = barTop + barHeight + 26;
    controlButton_->setGeometry((w - 200) / 2, buttonTop, 200, 40);
    const int websiteTop = buttonTop + 40 + 14;
    const int websiteHeight = std::max(0, height() - 32 - websiteTop);
    // The label is only as wide as its text, so it can be centred; the page's width is the upper
    // limit.
    const int websiteWidth = std::min(w, websiteLabel_->sizeHint().width());
    websiteLabel_->setGeometry((w - websiteWidth) / 2, websiteTop, websiteWidth, websiteHeight);
}

void UpdaterView::draw(QPainter& painter) {
    // The background fills the page and keeps its proportions (the overflow is cut off).
    const QPixmap background = assetImage("updater_background_image");
    if (!background.isNull()) {
        // An image of 300 x 100 on a page of 600 x 400 grows fourfold to 1200 x 400. The target
        // then starts at x = (600 - 1200) / 2 = -300, which cuts the same amount off the left and
        // the right.
        const QSizeF scaled =
            background.deviceIndependentSize().scaled(QSizeF(width(), height()), Qt::KeepAspectRatioByExpanding);
        const QRectF target(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        painter.drawPixmap(target, background, QRectF(background.rect()));
    }
    // Comes after the image, so what the base class draws lies on top of it.
    BaseView::draw(painter);
}

// The change log and the version are read once here and not observed, so the model's configure()
// has to run before this call. The status keeps being followed.
void UpdaterView::configWithViewModel(const std::shared_ptr<DownloadViewModel>& model) {
    viewModel_ = model;
    updateControlButton(model->updaterStatus.value());
    // The model may call its observers after the page is gone; the QPointer is null by then and
    // the call is skipped.
    QPointer<UpdaterView> weak = this;
    model->updaterStatus.addObserver([weak](UpdaterStatus status) {
        Log::info("进度-更新步骤-" + std::string(updaterStatusName(status)));
        if (weak)
            weak->updateControlButton(status);
    });
    changeLog_->setPlainText(text(model->changeLog));
    // Comes after setPlainText, which rebuilds the document and with it the root frame that holds
    // the margins.
    applyTextInset(*changeLog_);
    downloadingBar_->configWithModel(model);
    const auto version = model->versionText();
    QString subtitle = text(Localizable::Updater::pleaseUpdateVersion());
    // Without a version the plain request stays; with "V2.1.0" it is followed by a space and that
    // text.
    if (version && !version->empty())
        subtitle += " " + text(*version);
    subTitleLabel_->setStringValue(subtitle);
}

// The titles name what toggleDownload will do in that status: pause while downloading, continue
// while paused, retry after either kind of error. The button is disabled in the two statuses for
// which toggleDownload does nothing. A new status needs a case here, in the bar's updateStatus and
// in toggleDownload.
void UpdaterView::updateControlButton(UpdaterStatus status) {
    using State = Ruvane::MacButton::State;
    switch (status) {
    case UpdaterStatus::downloading:
        controlButton_->setTitle(text(Localizable::Updater::pause()), State::normal);
        controlButton_->setEnabled(true);
        break;
    case UpdaterStatus::error:
    case UpdaterStatus::installError:
        controlButton_->setTitle(text(Localizable::Updater::retry()), State::normal);
        controlButton_->setEnabled(true);
        break;
    case UpdaterStatus::pause:
        controlButton_->setTitle(text(Localizable::Updater::continue_()), State::normal);
        controlButton_->setEnabled(true);
        break;
    case UpdaterStatus::installing:
        controlButton_->setTitle(text(Localizable::Updater::pause()), State::normal);
        controlButton_->setEnabled(false);
        break;
    // The title is left as it was; only the button's enabled state changes.
    case UpdaterStatus::complete:
        controlButton_->setEnabled(false);
        break;
    }
    controlButton_->updateAppearance();
    layoutSubviews();
}

void UpdaterView::clickControlButton() {
    // The page does not own the model; once the model is gone, a click has no effect.
    if (auto model = viewModel_.lock())
        model->toggleDownload();
}

void UpdaterView::didClickLink(NSLabelClickableLinks&, const QString& name, TextRange, const std::optional<QUrl>& url) {
    // The web-site link carries the host both as its name and as its target, so either one gives
    // openWebsite the text it compares.
    openWebsite(url ? url->toString() : name);
}

void UpdaterView::openWebsite(const std::optional<QString>& address) {
    if (!address)
        return;
    // The host has no scheme and would be read as a relative path, so it is replaced by the full
    // home page address. Other addresses are opened as given.
    if (*address == websiteHost()) {
        QDesktopServices::openUrl(QUrl(kHomePage));
        return;
    }
    QDesktopServices::openUrl(QUrl(*address));
}

} // namespace VelkorUpdater
