#include "Common/UI/Alerts.h"

#include "Common/UI/NetworkReachability.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// Keeps an alert hanging from the top of its window, centred, as the window moves or changes size.
class SheetPlacement final : public QObject {
public:
    SheetPlacement(QMessageBox* sheet, QWidget* window) : QObject(sheet), sheet_(sheet), window_(window) {
        window->installEventFilter(this);
        sheet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if ((watched == window_ && (type == QEvent::Move || type == QEvent::Resize)) ||
            (watched == sheet_ && (type == QEvent::Show || type == QEvent::LayoutRequest || type == QEvent::Resize)))
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        if (!window_ || !sheet_)
            return;
        const QRect content = window_->geometry();
        const QSize size = sheet_->size();
        sheet_->move(content.center().x() - size.width() / 2, content.top());
    }

    QPointer<QMessageBox> sheet_;
    QPointer<QWidget> window_;
};

} // namespace

QMessageBox* showAlert(QWidget* window, const QString& message, const QString& informativeText,
                       const std::optional<QPixmap>& icon, const QStringList& buttons,
                       std::function<void(int index)> completion) {
    auto* alert = new QMessageBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Alert texts often carry service messages: shown as written, never read as markup.
    alert->setTextFormat(Qt::PlainText);
    alert->setText(message);
    alert->setInformativeText(informativeText);
    for (QLabel* label : alert->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (icon)
        alert->setIconPixmap(*icon);
    else if (const QIcon appIcon = QApplication::windowIcon(); !appIcon.isNull())
        alert->setIconPixmap(appIcon.pixmap(64));
    QList<QAbstractButton*> added;
    for (const QString& title : buttons)
        added.append(alert->addButton(title, QMessageBox::ActionRole));
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                     [added, completion = std::move(completion)](QAbstractButton* button) {
                         const auto index = added.indexOf(button);
                         if (index >= 0 && completion)
                             completion(static_cast<int>(index));
                     });
    QWidget* top = window ? window->window() : nullptr;
    if (!top) {
        alert->setWindowModality(Qt::ApplicationModal);
        alert->open();
        return alert;
    }
    // A sheet of the window: no frame or title of its own, hanging from the window's top edge. The modality goes
    // first: setting it gives the box a titled frame again.
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    alert->setObjectName(QStringLiteral("AlertSheet"));
    alert->setStyleSheet(QStringLiteral("QMessageBox#AlertSheet { border: 1px solid rgba(0, 0, 0, 64); }"));
    new SheetPlacement(alert, top);
    alert->show();
    return alert;
}

ErrorAlertTexts errorAlertTexts(const std::optional<QString>& title, const std::optional<QString>& message,
                                const std::optional<QString>& buttonTitle, const std::optional<Error>& error,
                                bool checkNetwork, bool reachable) {
    const ErrorAlertTexts defaults{QString::fromStdString(Localizable::Common::Error::Alert::title()),
                                   QString::fromStdString(Localizable::Common::Error::Alert::message()),
                                   QString::fromStdString(Localizable::Common::Error::Alert::cancel())};
    if (checkNetwork && !reachable)
        return defaults;
    auto given = [](const std::optional<QString>& text) { return text && !text->isEmpty(); };
    ErrorAlertTexts texts = defaults;
    if (given(title))
        texts.title = *title;
    if (given(message))
        texts.message = *message;
    else if (error && !error->description().empty())
        texts.message = QString::fromStdString(error->description());
    if (given(buttonTitle))
        texts.button = *buttonTitle;
    return texts;
}

void showErrorAlert(const std::optional<QString>& title, const std::optional<QString>& message,
                    const std::optional<QString>& buttonTitle, const std::optional<Error>& error, bool checkNetwork) {
    DispatchQueue::main().async([=] {
        const ErrorAlertTexts texts =
            errorAlertTexts(title, message, buttonTitle, error, checkNetwork, NetworkReachability::isReachable());
        QWidget* window = QApplication::activeWindow();
        if (!window)
            return;
        showAlert(window, texts.title, texts.message, assetImage("icon_alert_warning"), {texts.button}, {});
    });
}

QMessageBox* showTakeOverAlert(QWidget* window, bool withApplication, std::function<void()> takeOver) {
    namespace Device = Localizable::Home::Device;
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    return showAlert(
        window, text(withApplication ? Device::openApplication() : Device::takeOverCurrentRemoteController()),
        text(Device::InterruptConnectTips::control()), assetImage(QStringLiteral("icon_alert_warning")),
        {text(withApplication ? Device::takeOverAndOpenApplication() : Device::confirmTakeOverRemoteController()),
         text(Localizable::Alert::no())},
        [takeOver = std::move(takeOver)](int button) {
            if (button == 0 && takeOver)
                takeOver();
        });
}
