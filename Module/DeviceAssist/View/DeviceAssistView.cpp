#include "Module/DeviceAssist/View/DeviceAssistView.h"

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/BaseViewController.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/KitAccessibility.h"
#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Module/Assistance/View/AssistanceHistoryView.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/Assistance/View/NoUserInteractionLabel.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Module/DeviceAssist/View/DeviceAssistGuideView.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Popover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {

constexpr int kButtonSize = 18;
// Where the page's form starts when the page is not in a window yet.
constexpr int kDetachedTitleBarHeight = 75;

// Each clear button is named by the field it clears.
Ruvane::MacButton* makeCloseButton(QWidget* parent, const QString& field) {
    auto* button = new Ruvane::MacButton(parent);
    button->setImage(assetImage("icon_close_18_N"), Ruvane::MacButtonState::normal, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage("icon_close_18_H"), Ruvane::MacButtonState::hover, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage("icon_close_18_P"), Ruvane::MacButtonState::active, Ruvane::ImagePosition::imageOnly);
    button->setCursor(Qt::ArrowCursor);
    button->setAccessibleName(QStringLiteral("Clear %1").arg(field));
    button->hide();
    return button;
}

// The system font has a bold face; the app font's weights stop at semibold.
QFont systemFont(int size, QFont::Weight weight = QFont::Normal) {
    QFont font = appFont(size);
    font.setWeight(weight);
    return font;
}

// The tip's page: the guide view centred on a clear background.
class DeviceAssistGuidePage final : public BaseViewController {
public:
    void loadView() override {
        BaseViewController::loadView();
        view()->setAutoFillBackground(false);
        view()->resize(DeviceAssistGuideView::kSize);
        guide = new DeviceAssistGuideView(view());
        guide->setGeometry(QRect(QPoint(0, 0), DeviceAssistGuideView::kSize));
    }
    QPointer<DeviceAssistGuideView> guide;
};

} // namespace

DeviceAssistView::DeviceAssistView(QWidget* parent)
    : BaseView(parent), form_(Localizable::Assistance::deviceId(), Localizable::Assistance::deviceCode()) {
    build();
}

DeviceAssistView::~DeviceAssistView() = default;

void DeviceAssistView::build() {
    setLayerBackgroundColor(Qt::white);

    containView_ = new BaseView(this);
    containView_->setCornerRadius(5);
    containView_->setLayerBackgroundColor(Colors::Black_2.color());
    containView_->setBorder(Colors::Black_6.color(), 1);

    titleLabel_ = AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::remoteDevice(),
                                                  systemFont(17, QFont::Bold), Colors::Black_90.color());
    descriptionLabel_ = AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::descriptionID(),
                                                        systemFont(12), Colors::Black_60.color());
    lineView_ = new BaseView(containView_);
    lineView_->setLayerBackgroundColor(Colors::Black_6.color());
    deviceIdLabel_ = AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::remoteID(), systemFont(12),
                                                     Colors::Black_90.color());
    deviceCodeLabel_ = AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::remoteCode(),
                                                       systemFont(12), Colors::Black_90.color());

    deviceIdTextField_ = new AssistanceTextField(containView_);
    deviceIdTextField_->setObjectName(QStringLiteral("deviceIdTextField"));
    deviceIdTextField_->setFont(systemFont(12));
    deviceCodeTextField_ = new AssistanceTextField(containView_);
    deviceCodeTextField_->setObjectName(QStringLiteral("deviceCodeTextField"));
    deviceCodeTextField_->setFont(systemFont(13));
    QWidget::setTabOrder(deviceIdTextField_, deviceCodeTextField_);
    KitAccessibility::setLabel(deviceIdTextField_, deviceIdLabel_);
    KitAccessibility::setLabel(deviceCodeTextField_, deviceCodeLabel_);
    deviceIdPlaceholderText_ = AssistanceFormFields::makePlaceholder(
        deviceIdTextField_, Localizable::Assistance::deviceId(), 13, Colors::Black_30.color());
    deviceCodePlaceholderText_ = AssistanceFormFields::makePlaceholder(
        deviceCodeTextField_, Localizable::Assistance::deviceCode(), 13, Colors::Black_30.color());

    codeStackView_ = new QWidget(deviceIdTextField_);
    codeStackView_->setCursor(Qt::ArrowCursor);
    clearDeviceIdButton_ = makeCloseButton(codeStackView_, deviceIdTextField_->accessibleName());
    historyButton_ = new Ruvane::MacButton(codeStackView_);
    historyButton_->setImage(assetImage("icon_arrow_down_18_N"), Ruvane::MacButtonState::normal,
                             Ruvane::ImagePosition::imageOnly);
    historyButton_->setImage(assetImage("icon_arrow_down_18_H"), Ruvane::MacButtonState::hover,
                             Ruvane::ImagePosition::imageOnly);
    historyButton_->setImage(assetImage("icon_arrow_down_18_P"), Ruvane::MacButtonState::active,
                             Ruvane::ImagePosition::imageOnly);
    historyButton_->setCursor(Qt::ArrowCursor);
    historyButton_->setAccessibleName(QStringLiteral("History"));
    clearDeviceCodeButton_ = makeCloseButton(deviceCodeTextField_, deviceCodeTextField_->accessibleName());

    connectButton_ = new Ruvane::MacButton(containView_);
    connectButton_->setObjectName(QStringLiteral("connectButton"));
    connectButton_->setCornerRadius(6);
    connectButton_->setBackgroundColor(QColor(0x00, 0x7A, 0xFF), Ruvane::MacButtonState::normal);
    connectButton_->setBackgroundColor(QColor(0, 0, 0, int(0.05 * 255)), Ruvane::MacButtonState::disable);
    connectButton_->setEnabled(false);
    connectButton_->setFocusPolicy(Qt::NoFocus);
    connectButtonTitle_ = new NoUserInteractionLabel(connectButton_);
    connectButtonTitle_->setStringValue(QString::fromStdString(Localizable::NowDevice::Model::Assistance::connect()));
    connectButtonTitle_->setTextFont(systemFont(13));
    connectButtonTitle_->setTextColor(Colors::Black_30.color());
    connectButtonTitle_->setAlignment(Qt::AlignCenter);
    progressIndicator_ = new RotatingImageView(connectButton_);
    progressIndicator_->setPixmap(
        assetImage("icon_wallpaper_restart_loading").scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    progressIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    progressIndicator_->hide();

    popupAnchorView_ = new QWidget(this);
    popupAnchorView_->setAttribute(Qt::WA_TransparentForMouseEvents);

    historyView_ = new AssistanceHistoryView(this);
    historyView_->setAlphaValue(0);
    historyView_->hide();
    QPointer<DeviceAssistView> self(this);
    historyView_->didClickHistory = [self](const std::string& deviceId) {
        if (self)
            self->didChooseHistory(deviceId);
    };
    historyView_->historyIsEmpty = [self] {
        if (!self)
            return;
        self->hideHistoryView();
        self->historyButton_->hide();
    };
    historyView_->reloadHistory();
    updateHistoryButton();

    QObject::connect(deviceIdTextField_, &QLineEdit::textEdited, this, [this](const QString& value) {
        fields_.deviceIdChanged(value);
        layoutSubviews();
    });
    QObject::connect(deviceCodeTextField_, &QLineEdit::textEdited, this,
                     [this](const QString& value) { fields_.deviceCodeChanged(value); });
    deviceIdTextField_->becomeFirstResponderBlock = [self] {
        if (self)
            self->hideHistoryView();
    };
    deviceCodeTextField_->becomeFirstResponderBlock = deviceIdTextField_->becomeFirstResponderBlock;
    deviceIdTextField_->composingChanged = [self] {
        if (self)
            self->fields_.composingChanged();
    };
    deviceCodeTextField_->composingChanged = deviceIdTextField_->composingChanged;
    clearDeviceIdButton_->addTarget(this, [this](Ruvane::MacButton&) { clearDeviceId(); });
    clearDeviceCodeButton_->addTarget(this, [this](Ruvane::MacButton&) { clearDeviceCode(); });
    historyButton_->addTarget(this, [this](Ruvane::MacButton&) { showHistoryStackView(); });
    connectButton_->addTarget(this, [this](Ruvane::MacButton&) { startRemoteControl(); });
    fields_ = {&form_,
               deviceIdTextField_,
               deviceCodeTextField_,
               deviceIdPlaceholderText_,
               deviceCodePlaceholderText_,
               clearDeviceIdButton_,
               clearDeviceCodeButton_,
               connectButton_,
               connectButtonTitle_,
               progressIndicator_,
               Colors::Black_30.color()};
    form_.connectDevice = [self](const std::string& deviceId, const std::string& code) {
        if (self && self->connectDevice)
            self->connectDevice(deviceId, code);
    };
}

int DeviceAssistView::titleBarHeight() const {
    // In the home window the page already starts below the window's title area.
    return parentWidget() ? 0 : kDetachedTitleBarHeight;
}

void DeviceAssistView::layoutSubviews() {
    const int left = (width() - kContainerWidth) / 2;
    const int top = titleBarHeight();
    constexpr int kFieldsTop = 119;
    constexpr int kCodeX = 16 + kFieldWidth + 40;
    containView_->setGeometry(left, top, kContainerWidth, kFieldsTop + kFieldHeight + 32);
    titleLabel_->setGeometry(16, 12, kContainerWidth - 32, 24);
    descriptionLabel_->setGeometry(16, 40, kContainerWidth - 32, 15);
    lineView_->setGeometry(16, 67, kContainerWidth - 32, 1);
    deviceIdLabel_->setGeometry(16, 96, kFieldWidth, 15);
    deviceIdTextField_->setGeometry(16, kFieldsTop, kFieldWidth, kFieldHeight);
    deviceCodeLabel_->setGeometry(kCodeX, 96, kFieldWidth, 15);
    deviceCodeTextField_->setGeometry(kCodeX, kFieldsTop, kFieldWidth, kFieldHeight);
    const int placeholderTop = (kFieldHeight - 15) / 2;
    deviceIdPlaceholderText_->setGeometry(7, placeholderTop, kFieldWidth - 50, 15);
    deviceCodePlaceholderText_->setGeometry(7, placeholderTop, kFieldWidth - 30, 15);

    // The stack keeps its shown buttons side by side at the field's right end.
    const bool clearShown = !clearDeviceIdButton_->isHidden();
    const bool historyShown = !historyButton_->isHidden();
    const int shown = int(clearShown) + int(historyShown);
    const int stackWidth = shown == 0 ? 0 : shown * kButtonSize + (shown - 1) * 4;
    codeStackView_->setGeometry(kFieldWidth - 2 - stackWidth, (kFieldHeight - 22) / 2, stackWidth, 22);
    int x = 0;
    for (auto* button : {clearDeviceIdButton_, historyButton_}) {
        if (button->isHidden())
            continue;
        button->setGeometry(x, 2, kButtonSize, kButtonSize);
        x += kButtonSize + 4;
    }
    clearDeviceCodeButton_->setGeometry(kFieldWidth - 7 - kButtonSize, (kFieldHeight - kButtonSize) / 2, kButtonSize,
                                        kButtonSize);

    connectButton_->setGeometry(kContainerWidth - 16 - 80, kFieldsTop, 80, kFieldHeight);
    connectButtonTitle_->setGeometry(0, 0, 80, kFieldHeight);
    progressIndicator_->setGeometry((80 - 16) / 2, (kFieldHeight - 16) / 2, 16, 16);

    const QPoint fieldBottom = containView_->geometry().topLeft() + QPoint(16, kFieldsTop + kFieldHeight);
    historyView_->setGeometry(fieldBottom.x() + (kFieldWidth - kHistoryWidth) / 2, fieldBottom.y(), kHistoryWidth,
                              historyView_->panelHeight());
    historyView_->raise();
    popupAnchorView_->setGeometry(fieldBottom.x() + kFieldWidth / 2, fieldBottom.y() + 5, 1, 1);

    deviceIdTextField_->buttonFrames = {QRect(140, 0, 40, 22)};
    deviceCodeTextField_->buttonFrames = {QRect(140, 0, 20, 22)};
    deviceIdTextField_->resetCursorRects();
    deviceCodeTextField_->resetCursorRects();
}

void DeviceAssistView::setConnecting(bool connecting) {
    form_.setConnecting(connecting);
    fields_.setStarting(connecting);
}

void DeviceAssistView::historyDidChange(bool showHistoryButton) {
    historyView_->reloadHistory();
    historyButton_->setVisible(showHistoryButton);
    layoutSubviews();
}

void DeviceAssistView::updateHistoryButton() {
    const auto userId = UserManager::shared().userID.get();
    historyButton_->setVisible(userId && AssistanceHistoryManager::hasHistory(*userId));
}

void DeviceAssistView::startRemoteControl() {
    if (form_.isConnecting())
        return;
    AssistanceFormFields::endEditing(window());
    form_.startRemoteControl();
}

bool DeviceAssistView::returnPressed() {
    if (!connectButton_->isEnabled() || form_.isConnecting())
        return false;
    startRemoteControl();
    return true;
}

void DeviceAssistView::showHistoryStackView() {
    AssistanceFormFields::endEditing(window());
    historyButton_->setSelected(!historyButton_->isSelected());
    if (historyButton_->isSelected()) {
        historyView_->show();
        historyView_->animateAlphaValue(1, kHistoryFade, Ruvane::Timing::standard);
        historyView_->reloadHistory();
        historyView_->scrollToTop();
        layoutSubviews();
    } else {
        historyView_->setAlphaValue(0);
        historyView_->hide();
    }
}

void DeviceAssistView::hideHistoryView() {
    historyView_->setAlphaValue(0);
    historyView_->hide();
    historyButton_->setSelected(false);
}

void DeviceAssistView::didChooseHistory(const std::string& deviceId) {
    hideHistoryView();
    form_.chooseHistory(deviceId, AssistanceHistoryManager::loadDeviceCodes());
    fields_.showChosenHistory();
    layoutSubviews();
}

void DeviceAssistView::clearDeviceId() {
    fields_.clearDeviceId();
    layoutSubviews();
}

void DeviceAssistView::clearDeviceCode() {
    fields_.clearDeviceCode();
}

void DeviceAssistView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    hideHistoryView();
    AssistanceFormFields::endEditing(window());
}

void DeviceAssistView::changeEvent(QEvent* event) {
    BaseView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        AssistanceFormFields::endEditing(window());
}

void DeviceAssistView::showGuideIfNeeded() {
    auto& settings = KeyValueStorageManager::shared();
    if (settings.showAssistanceGuide.get())
        return;
    if (guideViewPopup_ && guideViewPopup_->popover().isShown())
        guideViewPopup_->popover().performClose();

    auto page = std::make_shared<DeviceAssistGuidePage>();
    page->view();
    guideViewPopup_ = std::make_unique<CommonPopoverHandle>(page);
    auto& popover = guideViewPopup_->popover();
    popover.setContentSize(DeviceAssistGuideView::kSize);
    // The tip leaves the keys with the page (its fields and list answer them as before); outside clicks leave it
    // alone for its first two seconds.
    popover.setLeavesKeys(true);
    popover.behavior = Ruvane::Popover::Behavior::applicationDefined;
    QPointer<DeviceAssistView> self(this);
    if (page->guide)
        page->guide->actionCallback = [self] {
            if (self && self->guideViewPopup_ && self->guideViewPopup_->popover().isShown())
                self->guideViewPopup_->popover().performClose();
        };
    QPointer<Ruvane::Popover> shown(&popover);
    DispatchQueue::main().asyncAfter(2, [shown] {
        if (shown)
            shown->behavior = Ruvane::Popover::Behavior::transient;
    });
    guideViewPopup_->popoverDidCloseHandle = [self](QObject*, Ruvane::Popover&) {
        KeyValueStorageManager::shared().showAssistanceGuide.set(true);
        if (self)
            if (auto handle = std::move(self->guideViewPopup_))
                handle.release()->deleteLater();
    };
    guideViewPopup_->show(popupAnchorView_->rect(), popupAnchorView_, Ruvane::PopoverEdge::below);
}
