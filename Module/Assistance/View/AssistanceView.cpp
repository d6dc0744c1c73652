#include "Module/Assistance/View/AssistanceView.h"

#include "Common/Log/Log.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Module/Assistance/View/AssistanceHistoryView.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/Assistance/View/NoUserInteractionLabel.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QPointer>

namespace {

constexpr int kStackButton = 24;
const QColor kDisabledTitle(0x04, 0x0B, 0x18, int(0.3 * 255));
const QColor kPlaceholderColour(0xB0, 0xB3, 0xB8);

Ruvane::MacButton* imageButton(QWidget* parent, const char* image) {
    auto* button = new Ruvane::MacButton(parent);
    button->setImage(assetImage(image), Ruvane::MacButtonState::normal, Ruvane::ImagePosition::imageOnly);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

AssistanceTextField* makeField(QWidget* parent, const char* name) {
    auto* field = new AssistanceTextField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFont(appFont(13));
    return field;
}

} // namespace

AssistanceView::AssistanceView(QWidget* parent)
    : BaseView(parent), form_(Localizable::Assistance::deviceId(), Localizable::Assistance::deviceCode()),
      topBar_(new CommonPopTopBar(this)), containView_(new BaseView(this)),
      titleLabel_(AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::remoteDevice(),
                                                  appFont(24, QFont::Bold), Qt::black)),
      descriptionLabel_(AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::descriptionID(),
                                                        appFont(13), Qt::gray)),
      deviceIdLabel_(
          AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::remoteID(), appFont(13), Qt::black)),
      deviceCodeLabel_(
          AssistanceFormFields::makeLabel(containView_, Localizable::Assistance::remoteCode(), appFont(13), Qt::black)),
      deviceIdTextField_(makeField(containView_, "deviceIdTextField")),
      deviceCodeTextField_(makeField(containView_, "deviceCodeTextField")),
      deviceIdPlaceholderText_(AssistanceFormFields::makePlaceholder(
          deviceIdTextField_, Localizable::Assistance::deviceId(), 14, kPlaceholderColour)),
      deviceCodePlaceholderText_(AssistanceFormFields::makePlaceholder(
          deviceCodeTextField_, Localizable::Assistance::deviceCode(), 14, kPlaceholderColour)),
      codeStackView_(new QWidget(deviceIdTextField_)),
      clearDeviceIdButton_(imageButton(codeStackView_, "icon_assis_close_normal")),
      historyButton_(imageButton(codeStackView_, "icon_assis_history_normal")),
      clearDeviceCodeButton_(imageButton(deviceCodeTextField_, "icon_assis_close_normal")),
      connectButton_(new Ruvane::MacButton(containView_)),
      connectButtonTitle_(new NoUserInteractionLabel(connectButton_)),
      progressIndicator_(new RotatingImageView(connectButton_)), historyView_(new AssistanceHistoryView(containView_)) {
    form_.upperCasesCode = false;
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
               kDisabledTitle};
    topBar_->title()->setStringValue(QString::fromStdString(Localizable::Assistance::title()));
    topBar_->delegate = this;
    containView_->setLayerBackgroundColor(Qt::white);
    QWidget::setTabOrder(deviceIdTextField_, deviceCodeTextField_);
    clearDeviceIdButton_->hide();
    clearDeviceCodeButton_->hide();
    codeStackView_->setCursor(Qt::ArrowCursor);

    connectButton_->setObjectName(QStringLiteral("connectButton"));
    connectButton_->setCornerRadius(6);
    connectButton_->setBackgroundColor(QColor(0x00, 0x7A, 0xFF), Ruvane::MacButtonState::normal);
    connectButton_->setBackgroundColor(QColor(0, 0, 0, int(0.05 * 255)), Ruvane::MacButtonState::disable);
    connectButton_->setEnabled(false);
    connectButton_->setFocusPolicy(Qt::NoFocus);
    connectButtonTitle_->setStringValue(QString::fromStdString(Localizable::Assistance::start()));
    connectButtonTitle_->setTextFont(appFont(13));
    connectButtonTitle_->setTextColor(kDisabledTitle);
    connectButtonTitle_->setAlignment(Qt::AlignCenter);
    progressIndicator_->setPixmap(
        assetImage("icon_wallpaper_restart_loading").scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    progressIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    progressIndicator_->hide();

    historyView_->setAlphaValue(0);
    historyView_->hide();
    QPointer<AssistanceView> self(this);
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
    const auto userId = UserManager::shared().userID.get();
    historyButton_->setVisible(userId && AssistanceHistoryManager::hasHistory(*userId));

    QObject::connect(deviceIdTextField_, &QLineEdit::textEdited, this, [this](const QString& v) {
        fields_.deviceIdChanged(v);
        layoutSubviews();
    });
    QObject::connect(deviceCodeTextField_, &QLineEdit::textEdited, this,
                     [this](const QString& v) { fields_.deviceCodeChanged(v); });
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
    form_.connectDevice = [self](const std::string& deviceId, const std::string& code) {
        if (self && self->connectDevice)
            self->connectDevice(deviceId, code);
    };
}

void AssistanceView::layoutSubviews() {
    topBar_->setGeometry(0, 0, width(), 28);
    containView_->setGeometry((width() - kContainerWidth) / 2, 28, kContainerWidth, kContainerHeight);
    titleLabel_->setGeometry(40, 40, kFieldWidth, 28);
    descriptionLabel_->setGeometry(40, 76, kFieldWidth, 18);
    deviceIdLabel_->setGeometry(40, 134, kFieldWidth, 18);
    deviceIdTextField_->setGeometry(40, 160, kFieldWidth, kFieldHeight);
    deviceCodeLabel_->setGeometry(40, 236, kFieldWidth, 18);
    deviceCodeTextField_->setGeometry(40, 262, kFieldWidth, kFieldHeight);
    const int placeholderHeight = 18;
    deviceIdPlaceholderText_->setGeometry(12, (kFieldHeight - placeholderHeight) / 2, 250, placeholderHeight);
    deviceCodePlaceholderText_->setGeometry(12, (kFieldHeight - placeholderHeight) / 2, 250, placeholderHeight);

    const int shown = int(!clearDeviceIdButton_->isHidden()) + int(!historyButton_->isHidden());
    const int stackWidth = shown == 0 ? 0 : shown * kStackButton + (shown - 1) * 4;
    codeStackView_->setGeometry(kFieldWidth - 7 - stackWidth, 0, stackWidth, kFieldHeight);
    int x = 0;
    for (auto* button : {clearDeviceIdButton_, historyButton_}) {
        if (button->isHidden())
            continue;
        button->setGeometry(x, (kFieldHeight - kStackButton) / 2, kStackButton, kStackButton);
        x += kStackButton + 4;
    }
    clearDeviceCodeButton_->setGeometry(kFieldWidth - 7 - kStackButton, (kFieldHeight - kStackButton) / 2, kStackButton,
                                        kStackButton);
    connectButton_->setGeometry((kContainerWidth - 120) / 2, 262 + kFieldHeight + 56, 120, 36);
    connectButtonTitle_->setGeometry(0, 0, 120, 36);
    progressIndicator_->setGeometry(50, 8, 20, 20);
    // Added last, the list covers the controls below the id field.
    historyView_->setGeometry(40 + (kFieldWidth - 340) / 2, 160 + kFieldHeight + 6, 340, historyView_->panelHeight());
    historyView_->raise();

    deviceIdTextField_->buttonFrames = {QRect(280, 0, 60, 36)};
    deviceCodeTextField_->buttonFrames = {QRect(308, 0, 32, 36)};
    deviceIdTextField_->resetCursorRects();
    deviceCodeTextField_->resetCursorRects();
}

void AssistanceView::startRemoteControl() {
    if (!connectButton_->isEnabled())
        return;
    // The access code never goes to the log.
    Log::debug("AssistanceView start " + form_.deviceId());
    AssistanceFormFields::endEditing(window());
    form_.startRemoteControl();
}

void AssistanceView::setStarting(bool starting) {
    fields_.setStarting(starting);
}

void AssistanceView::historyDidChange(bool showHistoryButton) {
    historyView_->reloadHistory();
    historyButton_->setVisible(showHistoryButton);
    layoutSubviews();
}

void AssistanceView::showHistoryStackView() {
    AssistanceFormFields::endEditing(window());
    historyButton_->setSelected(!historyButton_->isSelected());
    const bool open = historyButton_->isSelected();
    if (open) {
        historyView_->show();
        historyView_->animateAlphaValue(1, kHistoryFade, Ruvane::Timing::standard);
    } else {
        historyView_->setAlphaValue(0);
        historyView_->hide();
    }
    if (open) {
        historyView_->reloadHistory();
        historyView_->scrollToTop();
        layoutSubviews();
    }
    historyButton_->setImage(assetImage(open ? "icon_assis_history_r_normal" : "icon_assis_history_normal"),
                             Ruvane::MacButtonState::normal, Ruvane::ImagePosition::imageOnly);
}

void AssistanceView::hideHistoryView() {
    historyView_->setAlphaValue(0);
    historyView_->hide();
    historyButton_->setSelected(false);
    historyButton_->setImage(assetImage("icon_assis_history_normal"), Ruvane::MacButtonState::normal,
                             Ruvane::ImagePosition::imageOnly);
}

void AssistanceView::didChooseHistory(const std::string& deviceId) {
    hideHistoryView();
    // Only the id: this page leaves the code as it is.
    const std::string code = form_.deviceCode();
    form_.chooseHistory(deviceId, {{deviceId, code}});
    fields_.showChosenHistory();
    layoutSubviews();
}

void AssistanceView::clearDeviceId() {
    fields_.clearDeviceId();
    layoutSubviews();
}

void AssistanceView::clearDeviceCode() {
    fields_.clearDeviceCode();
}

void AssistanceView::popTopBarDidClickClose() {
    AssistanceFormFields::endEditing(window());
    if (closeAction)
        closeAction();
}

void AssistanceView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    hideHistoryView();
    AssistanceFormFields::endEditing(window());
}

void AssistanceView::changeEvent(QEvent* event) {
    BaseView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        AssistanceFormFields::endEditing(window());
}
