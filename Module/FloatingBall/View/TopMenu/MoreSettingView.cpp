/*
 * Shows three per-device switches and passes clicks on them to the delegate. The constructor makes
 * the switches but hides them; the first show that finds a device key reads their states and
 * builds the panel around them. Later shows only read the states again, so a change saved while
 * the panel was hidden appears on the next show. A click leaves a switch as it was until the
 * delegate sets it.
 */
#include "Module/FloatingBall/View/TopMenu/MoreSettingView.h"

#include "Common/Storage/KeyValueStorageManager.h"
#include "Extension/AppFont.h"
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuDelegate.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// An image-only switch; a click leaves its state to the delegate.
QPushButton* makeSwitch(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setCheckable(true);
    button->setChecked(true);
    const QPixmap off = assetImage("setting_icon_autoStart_normal");
    QIcon icon;
    icon.addPixmap(off, QIcon::Normal, QIcon::Off);
    icon.addPixmap(assetImage("setting_icon_autotStart_selected"), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    // Only the image: no face, frame or padding of the style's around it.
    const QSize imageSize = off.deviceIndependentSize().toSize();
    button->setIconSize(imageSize);
    button->setFixedSize(imageSize);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; margin: 0; background: transparent; }"));
    // Hidden until build() places it, so no loose switch shows on a panel without a device.
    button->hide();
    return button;
}

// A device with no stored value counts as on. If the map holds only A as false, A gives false and
// B gives true.
bool flag(const UserDefault<KeyValueStorageManager::PerDevice<bool>>& setting, const std::string& device) {
    const auto values = setting.get();
    const auto found = values.find(device);
    return found == values.end() || found->second;
}

QLabel* label(QWidget* parent, const char* key, int size, const char* colour) {
    auto* made = new QLabel(QString::fromStdString(LocalizedTable::text(key)), parent);
    made->setTextFormat(Qt::PlainText);
    made->setFont(appFont(size, QFont::Medium));
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, ColorAsset::named(colour).color());
    made->setPalette(palette);
    return made;
}

} // namespace

MoreSettingView::MoreSettingView(QWidget* parent)
    : BaseView(parent), voiceControlButton_(makeSwitch(this)), sendShortcutButton_(makeSwitch(this)),
      useMacShortcutButton_(makeSwitch(this)) {
    for (QPushButton* button : {voiceControlButton_, sendShortcutButton_, useMacShortcutButton_})
        QObject::connect(button, &QPushButton::clicked, this, [this, button] {
            // Takes back the toggle Qt made before clicked, so the delegate gets the button in its
            // old state.
            button->setChecked(!button->isChecked());
            clickButton(button);
        });
}

void MoreSettingView::showEvent(QShowEvent* event) {
    BaseView::showEvent(event);
    // Without a key an unbuilt panel stays empty and the next show tries again; a built one keeps
    // its last states.
    const auto device = deviceIdentifyProvider ? deviceIdentifyProvider() : std::nullopt;
    if (!device)
        return;
    auto& store = KeyValueStorageManager::shared();
    // setChecked does not emit clicked, so loading the states reports nothing to the delegate.
    sendShortcutButton_->setChecked(flag(store.triggerLocalShortcut, *device));
    voiceControlButton_->setChecked(flag(store.remoteVoiceIsEnable, *device));
    useMacShortcutButton_->setChecked(flag(store.useMacShortcut, *device));
    if (!built_)
        build();
}

void MoreSettingView::build() {
    // Set so that build() runs once; a second run would add the labels again and try to give the
    // widget a second layout.
    built_ = true;
    setWantsLayer(true);
    setCornerRadius(6);
    setLayerBackgroundColor(Colors::B200.color());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setVerticalSpacing(24);
    grid->addWidget(label(this, "Control.Menu.playVoice", 14, "N100"), 0, 0);
    grid->addWidget(voiceControlButton_, 0, 1, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(label(this, "Control.Menu.triggerLocalShortcut", 14, "N100"), 1, 0);
    grid->addWidget(sendShortcutButton_, 1, 1, Qt::AlignRight | Qt::AlignTop);
    auto* mac = new QWidget(this);
    auto* lines = new QVBoxLayout(mac);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(label(mac, "Control.Menu.useMacShortcut", 14, "N100"));
    lines->addWidget(label(mac, "Control.Menu.useMacShortcut.detail", 12, "N300"));
    grid->addWidget(mac, 2, 0);
    grid->addWidget(useMacShortcutButton_, 2, 1, Qt::AlignRight | Qt::AlignTop);
    // makeSwitch hid them explicitly, and a child hidden that way does not appear with its parent.
    for (QPushButton* button : {voiceControlButton_, sendShortcutButton_, useMacShortcutButton_})
        button->show();
}

void MoreSettingView::clickButton(QPushButton* sender) {
    if (!delegate)
        return;
    // A sender that is none of the three, null included, is ignored.
    if (sender == voiceControlButton_)
        delegate->clickPlayVoice(sender);
    else if (sender == sendShortcutButton_)
        delegate->clickSendShortcut(sender);
    else if (sender == useMacShortcutButton_)
        delegate->clickUseMacShortcut(sender);
}

// Presses on the panel's own area stop here.
void MoreSettingView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
