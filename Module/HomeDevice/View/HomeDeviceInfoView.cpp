#include "Module/HomeDevice/View/HomeDeviceInfoView.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Extension/AppFont.h"
#include "Module/HomeDevice/View/HomeDeviceGradientView.h"
#include "Module/HomeDevice/View/HomeDeviceOptionView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceCardLooks.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <cmath>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The label's own width, its text with the label's padding: narrower, it wraps its text.
int widthOf(const CustomLabel* label) {
    return label->sizeHint().width();
}

CustomLabel* label(QWidget* parent, const QFont& font, const QColor& color, const QString& value) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(font);
    made->setTextColor(color);
    made->setStringValue(value);
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    return made;
}

Ruvane::ImageView* image(QWidget* parent, const char* name) {
    auto* made = new Ruvane::ImageView(assetImage(QString::fromLatin1(name)), parent);
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    return made;
}

bool fileTransferSwitchOn() {
    return OnlineParameterManager::shared().onlineParameter.fileTransfer;
}

} // namespace

HomeDeviceInfoView::GuideFactory& HomeDeviceInfoView::fileTransGuideFactory() {
    static GuideFactory factory;
    return factory;
}

HomeDeviceInfoView::HomeDeviceInfoView(QWidget* parent) : BaseView(parent) {
    setMouseTracking(true);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (!HomeDeviceViewKit::shared().anyOverlay())
            hoverAreas(QPointF(-1, -1));
    });
    if (const auto& factory = fileTransGuideFactory())
        fileTransferGuideView_ = factory(nullptr);
    deivceOptionView_ = new HomeDeviceOptionView(QString(), this);
    deivceOptionView_->actionDelegate = [this](HomeDeviceUserAction action) { optionMenuDidChoose(action); };

    statusView_ = new Ruvane::View(this);
    statusView_->setCornerRadius(14);
    statusView_->setLayerBackgroundColor(homeDeviceColor("White"));
    statusView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    statusPoint_ = new Ruvane::View(statusView_);
    statusPoint_->setCornerRadius(5);
    statusPoint_->setLayerBackgroundColor(homeDeviceColor("color-choose-device-online"));
    status_ = label(statusView_, appFont(12), homeDeviceColor("color-common-text"),
                    text(Localizable::Choose::Device::online()));
    nameLabel_ = label(this, appFont(32, QFont::DemiBold), homeDeviceColor("color-home-device-name"),
                       text(Localizable::Home::Device::title()));

    fileTransferButton_ = new Ruvane::MacButton(this);
    for (auto state :
         {Ruvane::MacButton::State::normal, Ruvane::MacButton::State::hover, Ruvane::MacButton::State::active})
        fileTransferButton_->setImage(assetImage(QStringLiteral("icon_fileTransfer")), state,
                                      Ruvane::ImagePosition::imageOnly);
    fileTransferButton_->setBackgroundColor(QColor(255, 255, 255, int(255 * 0.7)), Ruvane::MacButton::State::normal);
    fileTransferButton_->setBackgroundColor(homeDeviceHex(0xE0E2E7, 0.9), Ruvane::MacButton::State::hover);
    fileTransferButton_->setBackgroundColor(homeDeviceHex(0xC6C9CE, 0.9), Ruvane::MacButton::State::selected);
    fileTransferButton_->setCornerRadius(6);
    fileTransferButton_->setBorder(QColor(0, 0, 0, int(255 * 0.15)), 1);
    fileTransferButton_->addTarget(this, &HomeDeviceInfoView::goFileTransferWindow);

    deviceMoreView_ = new Ruvane::View(this);
    deviceMoreView_->setCornerRadius(6);
    deviceMoreView_->setBorder(QColor(0, 0, 0, int(255 * 0.15)), 1);
    deviceMoreView_->layer().masksToBounds = true;
    deviceMoreButton_ = image(deviceMoreView_, "home_device_more_down");

    allGameView_ = new Ruvane::View(this);
    allGameView_->setCornerRadius(6);
    allGameIcon_ = image(allGameView_, "home_device_all_game");
    allGameText_ = label(allGameView_, appFont(14, QFont::Medium), homeDeviceColor("color-home-device-name"),
                         text(Localizable::Home::Device::moreApplication()));

    chooseDeviceView_ = new Ruvane::View(this);
    chooseDeviceView_->setCornerRadius(6);
    chooseDeviceIcon_ = image(chooseDeviceView_, "home_device_choose");
    chooseDeviceText_ = label(chooseDeviceView_, appFont(14, QFont::Medium), homeDeviceColor("color-home-device-name"),
                              text(Localizable::Choose::Device::topTitle()));
    chooseDeviceCount_ =
        label(chooseDeviceView_, appFont(15), homeDeviceColor("color-home-device-count"), QStringLiteral("0"));
    chooseDeviceCount_->setAlignment(Qt::AlignHCenter);
    for (auto* area : {deviceMoreView_, allGameView_, chooseDeviceView_})
        area->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (Area area : {Area::more, Area::allGame, Area::chooseDevice})
        setLook(area, Look::normal);
    updateDeviceName();
    updateDeviceStatus();
    updateDeviceCount();
    updateFileTransferSwitch();
    addFileTransGuideView();
}

HomeDeviceInfoView::~HomeDeviceInfoView() {
    if (fileTransferGuideView_ && !fileTransferGuideView_->parent())
        delete fileTransferGuideView_.data();
}

void HomeDeviceInfoView::layoutSubviews() {
    const int statusWidth = widthOf(status_);
    statusView_->setGeometry(0, 80, 10 + 10 + 7 + statusWidth + 10, 28);
    statusPoint_->setGeometry(10, 9, 10, 10);
    status_->setGeometry(27, 5, statusWidth, 18);
    const int chipRight = statusView_->geometry().right() + 1;
    const int chipCentre = 80 + 14;
    const int nameWidth = widthOf(nameLabel_);
    nameLabel_->setGeometry(chipRight + 12, chipCentre - 24, nameWidth, 48);
    const int nameRight = chipRight + 12 + nameWidth;
    fileTransferButton_->setGeometry(nameRight + 12, chipCentre - 20, 40, 40);
    deviceMoreView_->setGeometry(nameRight + int(moreAreaGap_), chipCentre - 20, 40, 40);
    deviceMoreButton_->setGeometry(14, 16, 12, 8);

    const QSize gameIcon = allGameIcon_->sizeHint();
    const int gameText = widthOf(allGameText_);
    allGameView_->setGeometry(0, 80 + 28 + 28, 16 + gameIcon.width() + 12 + gameText + 16, 40);
    allGameIcon_->setGeometry(16, (40 - gameIcon.height()) / 2, gameIcon.width(), gameIcon.height());
    allGameText_->setGeometry(16 + gameIcon.width() + 12, 10, gameText, 20);

    const int chooseText = widthOf(chooseDeviceText_);
    const int chooseWidth = 12 + 24 + 8 + chooseText + 2 + 34 + 3;
    chooseDeviceView_->setGeometry(width() - chooseWidth, chipCentre - 20, chooseWidth, 40);
    chooseDeviceIcon_->setGeometry(12, 8, 24, 24);
    chooseDeviceText_->setGeometry(44, 10, chooseText, 20);
    chooseDeviceCount_->setGeometry(44 + chooseText + 2, 10, 34, 20);

    if (fileTransferGuideView_ && fileTransferGuideView_->parent() == this) {
        const QRect button = fileTransferButton_->geometry();
        fileTransferGuideView_->setGeometry(button.center().x() - 263 / 2, button.bottom() + 1, 263, 94);
        fileTransferGuideView_->raise();
    }
}

void HomeDeviceInfoView::updateDeviceName() {
    const auto model = viewModel.lock();
    if (!model || !model->deviceInfo) {
        nameLabel_->setStringValue(text(Localizable::Home::Computer::name()));
    } else {
        const QFontMetricsF metrics(nameLabel_->effectiveFont());
        nameLabel_->setStringValue(text(HomeDeviceCardLooks::shortenedInMiddle(
            model->deviceInfo->alias, [&](const std::string& value) { return metrics.horizontalAdvance(text(value)); },
            kNameMaxWidth)));
    }
    layoutSubviews();
}

void HomeDeviceInfoView::updateDeviceStatus() {
    const auto model = viewModel.lock();
    const DeviceModel* device = model ? model->deviceInfo.get() : nullptr;
    fileTransferButton_->setEnabled(HomeDeviceCardLooks::fileTransferEnabled(device));
    const auto look = HomeDeviceCardLooks::chipLook(device);
    if (!look)
        return;
    statusView_->setLayerBackgroundColor(homeDeviceColor(look->background));
    statusPoint_->setLayerBackgroundColor(homeDeviceColor(look->dot));
    status_->setStringValue(text(look->text));
    status_->setTextColor(homeDeviceColor("color-common-text"));
    nameLabel_->setTextColor(homeDeviceColor("color-home-device-name"));
    layoutSubviews();
}

void HomeDeviceInfoView::updateDeviceCount() {
    const auto model = viewModel.lock();
    chooseDeviceCount_->setStringValue(text(HomeDeviceCardLooks::deviceCountLabel(model ? model->totalDevice : 0)));
}

void HomeDeviceInfoView::updateFileTransferSwitch() {
    const bool on = fileTransferSwitchOn();
    fileTransferButton_->setVisible(on);
    moreAreaGap_ = on ? 60 : 12;
    layoutSubviews();
}

void HomeDeviceInfoView::addFileTransGuideView() {
    auto& shown = KeyValueStorageManager::shared().fileTransGuideHadShow;
    if (!fileTransferSwitchOn() || shown.get() || fileTransferButton_->isHidden() || !fileTransferGuideView_)
        return;
    if (!fileTransferGuideView_->parent()) {
        Log::info("文件传输-展示引导视图-成功加入");
        fileTransferGuideView_->setParent(this);
        fileTransferGuideView_->show();
    }
    layoutSubviews();
    fileTransferGuideView_->raise();
    shown.set(true);
}

void HomeDeviceInfoView::removeFileTransGuideView() {
    if (!fileTransferGuideView_ || !fileTransferGuideView_->parent())
        return;
    Log::info("文件传输-展示引导视图-成功移除");
    fileTransferGuideView_->hide();
    fileTransferGuideView_->setParent(nullptr);
}

bool HomeDeviceInfoView::guideShown() const {
    return fileTransferGuideView_ && fileTransferGuideView_->parent() == this;
}

void HomeDeviceInfoView::goFileTransferWindow() {
    if (auto model = viewModel.lock())
        model->send(HomeDeviceUserAction::fileTransfer);
}

HomeDeviceInfoView::Area HomeDeviceInfoView::areaAt(QPointF point) const {
    const QPoint at = point.toPoint();
    if (deviceMoreView_->geometry().contains(at))
        return Area::more;
    if (allGameView_->geometry().contains(at))
        return Area::allGame;
    if (chooseDeviceView_->geometry().contains(at))
        return Area::chooseDevice;
    return Area::none;
}

HomeDeviceInfoView::Look HomeDeviceInfoView::lookOf(Area area) const {
    switch (area) {
    case Area::more:
        return moreLook_;
    case Area::allGame:
        return allGameLook_;
    case Area::chooseDevice:
        return chooseLook_;
    case Area::none:
        break;
    }
    return Look::normal;
}

void HomeDeviceInfoView::setLook(Area area, Look look) {
    if (area == Area::more) {
        moreLook_ = look;
        deviceMoreView_->setLayerBackgroundColor(look == Look::normal  ? QColor(255, 255, 255, int(255 * 0.7))
                                                 : look == Look::hover ? homeDeviceHex(0xE0E2E7, 0.9)
                                                                       : homeDeviceHex(0xC6C9CE, 0.9));
        return;
    }
    Ruvane::View* view = area == Area::allGame        ? allGameView_
                         : area == Area::chooseDevice ? chooseDeviceView_
                                                      : nullptr;
    if (!view)
        return;
    (area == Area::allGame ? allGameLook_ : chooseLook_) = look;
    switch (look) {
    case Look::normal:
        view->setLayerBackgroundColor(homeDeviceColor("B500", 0.7));
        view->setBorder(homeDeviceColor("B000", 0.15), 1);
        break;
    case Look::hover:
        view->setLayerBackgroundColor(homeDeviceColor("color-home-device-info-bg-hover", 0.9));
        view->setBorder(homeDeviceColor("B000", 0.2), 1);
        break;
    case Look::pressed:
        view->setLayerBackgroundColor(homeDeviceColor("color-home-device-info-bg-click", 0.9));
        view->setBorder(homeDeviceColor("B000", 0.2), 1);
        break;
    }
}

void HomeDeviceInfoView::hoverAreas(QPointF point) {
    const Area under = areaAt(point);
    for (Area area : {Area::more, Area::allGame, Area::chooseDevice})
        setLook(area, area == under ? Look::hover : Look::normal);
}

void HomeDeviceInfoView::mouseMoveEvent(QMouseEvent* event) {
    BaseView::mouseMoveEvent(event);
    if (!HomeDeviceViewKit::shared().anyOverlay() && !(event->buttons() & Qt::LeftButton) && hover_->enter())
        hoverAreas(event->position());
}

void HomeDeviceInfoView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave() && !HomeDeviceViewKit::shared().anyOverlay())
        hoverAreas(QPointF(-1, -1));
}

void HomeDeviceInfoView::mouseReleaseEvent(QMouseEvent* event) {
    if (!HomeDeviceViewKit::shared().anyOverlay())
        hoverAreas(hover_->isActive() ? event->position() : QPointF(-1, -1));
    BaseView::mouseReleaseEvent(event);
}

void HomeDeviceInfoView::pressAfterDelay(Area area, HomeDeviceUserAction action) {
    setLook(area, Look::pressed);
    QPointer<HomeDeviceInfoView> weak(this);
    DispatchQueue::main().asyncAfter(kPressDelay, [weak, area, action] {
        if (!weak)
            return;
        if (auto model = weak->viewModel.lock())
            model->send(action);
        weak->setLook(area, Look::normal);
    });
}

void HomeDeviceInfoView::mousePressEvent(QMouseEvent* event) {
    if (HomeDeviceViewKit::shared().anyOverlay()) {
        BaseView::mousePressEvent(event);
        return;
    }
    switch (areaAt(event->position())) {
    case Area::more:
        setLook(Area::more, Look::pressed);
        showMoreMenu(true);
        return;
    case Area::allGame:
        pressAfterDelay(Area::allGame, HomeDeviceUserAction::allGame);
        return;
    case Area::chooseDevice:
        pressAfterDelay(Area::chooseDevice, HomeDeviceUserAction::chooseDevice);
        return;
    case Area::none:
        BaseView::mousePressEvent(event);
        return;
    }
}

void HomeDeviceInfoView::showMoreMenu(bool show, std::function<void()> completion) {
    if (!show) {
        deviceMoreButton_->setImage(assetImage(QStringLiteral("home_device_more_down")));
        const QPoint mouse = deviceMoreView_->mapFromGlobal(QCursor::pos());
        setLook(Area::more, deviceMoreView_->rect().contains(mouse) ? Look::hover : Look::normal);
        if (completion)
            completion();
        return;
    }
    const auto model = viewModel.lock();
    const DeviceModel* device = model ? model->deviceInfo.get() : nullptr;
    StatisticsEvent::report(
        "click_home_settings",
        {{"state_string", device ? std::string(analyticsStatusWord(device->localStatus)) : std::string()}});
    setLook(Area::more, Look::hover);
    deviceMoreButton_->setImage(assetImage(QStringLiteral("home_device_more_up")));
    QPointer<HomeDeviceInfoView> weak(this);
    deivceOptionView_->disappearCallBack = [weak] {
        if (weak)
            weak->showMoreMenu(false);
    };
    deivceOptionView_->popup(moreMenuPosition());
}

QPoint HomeDeviceInfoView::moreMenuPosition() const {
    const QWidget* superview = parentWidget() ? parentWidget() : this;
    const Ruvane::Rect panel = parentWidget() ? Ruvane::frameOf(this) : Ruvane::Rect(0, 0, width(), height());
    const Ruvane::Point origin = HomeDeviceCardLooks::moreMenuOrigin(Ruvane::frameOf(deviceMoreView_), panel);
    const QPoint inSuperview(int(std::lround(origin.x)), int(std::lround(superview->height() - origin.y)));
    return superview->mapToGlobal(inSuperview);
}

void HomeDeviceInfoView::optionMenuDidChoose(HomeDeviceUserAction action) {
    QPointer<HomeDeviceInfoView> weak(this);
    showMoreMenu(false, [weak, action] {
        if (!weak)
            return;
        if (auto model = weak->viewModel.lock())
            model->send(action);
    });
}

QString HomeDeviceInfoView::nameText() const {
    return nameLabel_->stringValue();
}

QString HomeDeviceInfoView::statusText() const {
    return status_->stringValue();
}

QString HomeDeviceInfoView::countText() const {
    return chooseDeviceCount_->stringValue();
}

QWidget* HomeDeviceInfoView::nameLabel() const {
    return nameLabel_;
}

const QPixmap& HomeDeviceInfoView::moreArrow() const {
    return deviceMoreButton_->image();
}
