#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

class AssistanceFormModel;
class AssistanceTextField;
class CustomLabel;
class NoUserInteractionLabel;
class QWidget;
class RotatingImageView;
namespace Ruvane {
class MacButton;
}

// What both assistance pages do with their form's widgets: write the kept text back, show placeholders and clear
// buttons from it, colour the start title, and swap the title for the spinner while a start runs.
struct AssistanceFormFields {
    AssistanceFormModel* form = nullptr;
    AssistanceTextField* deviceIdTextField = nullptr;
    AssistanceTextField* deviceCodeTextField = nullptr;
    NoUserInteractionLabel* deviceIdPlaceholderText = nullptr;
    NoUserInteractionLabel* deviceCodePlaceholderText = nullptr;
    Ruvane::MacButton* clearDeviceIdButton = nullptr;
    Ruvane::MacButton* clearDeviceCodeButton = nullptr;
    Ruvane::MacButton* connectButton = nullptr;
    NoUserInteractionLabel* connectButtonTitle = nullptr;
    RotatingImageView* progressIndicator = nullptr;
    QColor disabledTitleColor;

    void deviceIdChanged(const QString& text);
    void deviceCodeChanged(const QString& text);
    // An input method started or ended composing in a field: its placeholder follows.
    void composingChanged();
    void updateConnectButtonState();
    void clearDeviceId();
    void clearDeviceCode();
    // The id (and the code, when the form holds one) as a history entry put them in.
    void showChosenHistory();
    void setStarting(bool starting);

    // Ends editing in the window: its focused field lets go.
    static void endEditing(const QWidget* window);
    [[nodiscard]] static CustomLabel* makeLabel(QWidget* parent, const std::string& text, const QFont& font,
                                                const QColor& colour);
    [[nodiscard]] static NoUserInteractionLabel* makePlaceholder(QWidget* field, const std::string& text, int size,
                                                                 const QColor& colour);
};
