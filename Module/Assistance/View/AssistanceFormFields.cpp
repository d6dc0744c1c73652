#include "Module/Assistance/View/AssistanceFormFields.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/Assistance/View/NoUserInteractionLabel.h"
#include "Module/DeviceAssist/ViewModel/AssistanceFormModel.h"
#include "Ruvane/MacButton.h"

#include <QApplication>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

void showText(AssistanceTextField* field, NoUserInteractionLabel* placeholder, Ruvane::MacButton* clear,
              const std::string& kept) {
    if (field->text() != text(kept))
        field->setText(text(kept));
    placeholder->setVisible(kept.empty() && !field->isComposing());
    clear->setVisible(!kept.empty());
}

} // namespace

void AssistanceFormFields::composingChanged() {
    deviceIdPlaceholderText->setVisible(deviceIdTextField->text().isEmpty() && !deviceIdTextField->isComposing());
    deviceCodePlaceholderText->setVisible(deviceCodeTextField->text().isEmpty() && !deviceCodeTextField->isComposing());
}

void AssistanceFormFields::deviceIdChanged(const QString& typed) {
    showText(deviceIdTextField, deviceIdPlaceholderText, clearDeviceIdButton,
             form->deviceIdChanged(typed.toStdString()));
    updateConnectButtonState();
}

void AssistanceFormFields::deviceCodeChanged(const QString& typed) {
    showText(deviceCodeTextField, deviceCodePlaceholderText, clearDeviceCodeButton,
             form->deviceCodeChanged(typed.toStdString()));
    updateConnectButtonState();
}

void AssistanceFormFields::updateConnectButtonState() {
    const bool enabled = form->canStart();
    connectButton->setEnabled(enabled);
    connectButtonTitle->setTextColor(enabled ? QColor(Qt::white) : disabledTitleColor);
}

void AssistanceFormFields::clearDeviceId() {
    form->clearDeviceId();
    showText(deviceIdTextField, deviceIdPlaceholderText, clearDeviceIdButton, {});
    clearDeviceCode();
}

void AssistanceFormFields::clearDeviceCode() {
    form->clearDeviceCode();
    showText(deviceCodeTextField, deviceCodePlaceholderText, clearDeviceCodeButton, {});
    updateConnectButtonState();
}

void AssistanceFormFields::showChosenHistory() {
    showText(deviceIdTextField, deviceIdPlaceholderText, clearDeviceIdButton, form->deviceId());
    showText(deviceCodeTextField, deviceCodePlaceholderText, clearDeviceCodeButton, form->deviceCode());
    updateConnectButtonState();
}

void AssistanceFormFields::setStarting(bool starting) {
    connectButtonTitle->setVisible(!starting);
    progressIndicator->setVisible(starting);
    if (starting)
        progressIndicator->startInfiniteRotation(1, true);
    else
        progressIndicator->stopInfiniteRotation();
}

void AssistanceFormFields::endEditing(const QWidget* window) {
    if (auto* focused = QApplication::focusWidget(); focused && focused->window() == window)
        focused->clearFocus();
}

CustomLabel* AssistanceFormFields::makeLabel(QWidget* parent, const std::string& value, const QFont& font,
                                             const QColor& colour) {
    auto* label = new CustomLabel(parent);
    label->setStringValue(text(value));
    label->setTextFont(font);
    label->setTextColor(colour);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

NoUserInteractionLabel* AssistanceFormFields::makePlaceholder(QWidget* field, const std::string& value, int size,
                                                              const QColor& colour) {
    auto* label = new NoUserInteractionLabel(field);
    label->setStringValue(text(value));
    label->setTextFont(appFont(size));
    label->setTextColor(colour);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}
