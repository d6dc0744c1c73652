#include "Common/UI/Alerts.h"

#include "Common/UI/NetworkReachability.h"
#include "Common/UI/SheetAttachment.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

namespace {

// The width of a standard alert: its texts wrap within it.
constexpr int kAlertWidth = 420;
// A run without a break opportunity longer than this (a long file name, say) may break anywhere.
constexpr int kLongestUnbrokenRun = 24;

// Lets a long unbroken run wrap inside the alert instead of widening it or running off its edge. A path breaks
// after its slashes; a run (or a path's part) still too long may break before any of its letters, so each line
// it wraps on is filled.
QString breakableAnywhere(const QString& text) {
    QString result;
    result.reserve(text.size() * 2);
    const auto appendPiece = [&result](const QString& run, qsizetype start, qsizetype end) {
        const bool longPiece = end - start > kLongestUnbrokenRun;
        for (qsizetype i = start; i < end; ++i) {
            const QChar c = run[i];
            if (longPiece && i > start && !c.isLowSurrogate() && !c.isMark())
                result.append(QChar(0x200B));
            result.append(c);
        }
    };
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end - start > kLongestUnbrokenRun) {
            qsizetype piece = start;
            for (qsizetype i = start; i < end; ++i) {
                if (text[i] != QLatin1Char('/') || i + 1 == end)
                    continue;
                appendPiece(text, piece, i + 1);
                result.append(QChar(0x200B));
                piece = i + 1;
            }
            appendPiece(text, piece, end);
        } else {
            appendPiece(text, start, end);
        }
        for (; end < text.size() && text[end].isSpace(); ++end)
            result.append(text[end]);
        start = end;
    }
    return result;
}

// The button the standard alert answers Escape with: the one titled Cancel.
QAbstractButton* cancelButton(const QList<QAbstractButton*>& buttons) {
    const QString cancel = QString::fromStdString(Localizable::Alert::no());
    for (QAbstractButton* button : buttons) {
        if (button->text() == cancel || button->text() == QLatin1String("Cancel"))
            return button;
    }
    return nullptr;
}

// A message box no wider than a standard alert: the toolkit's own sizing lets long texts widen it to half the
// screen (500 pixels) before they wrap.
class AlertBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            keepStandardWidth();
        return handled;
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        keepStandardWidth();
    }

private:
    void keepStandardWidth() {
        if (!isVisible() || width() <= kAlertWidth)
            return;
        for (QLabel* label : findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->pixmap().isNull())
                label->setWordWrap(true);
        }
        QLayout* box = layout();
        box->activate();
        // Never narrower than what it holds (an accessory field, say).
        const int width = std::max(kAlertWidth, box->totalMinimumSize().width());
        if (this->width() > width) {
            const int height =
                box->hasHeightForWidth() ? box->totalHeightForWidth(width) : box->totalMinimumSize().height();
            setFixedSize(width, height);
        }
        // As the toolkit does after sizing the box: the size set here asks for no layout of its own.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

} // namespace

namespace {

QMessageBox* presentAlert(QWidget* window, const QString& message, const QString& informativeText,
                          const std::optional<QPixmap>& icon, const QStringList& buttons, QCheckBox* checkBox,
                          SheetAttachment::Hold hold, std::function<void(int index)> completion) {
    auto* alert = new AlertBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // A message box is modal to the whole program unless told otherwise; a sheet blocks its own window only.
    alert->setWindowModality(Qt::NonModal);
    // Alert texts often carry service messages: shown as written, never read as markup.
    alert->setTextFormat(Qt::PlainText);
    alert->setText(breakableAnywhere(message));
    alert->setInformativeText(breakableAnywhere(informativeText));
    for (QLabel* label : alert->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (icon)
        alert->setIconPixmap(*icon);
    else if (const QIcon appIcon = QApplication::windowIcon(); !appIcon.isNull())
        alert->setIconPixmap(appIcon.pixmap(64));
    QList<QAbstractButton*> added;
    for (const QString& title : buttons)
        added.append(alert->addButton(title, QMessageBox::ActionRole));
    if (checkBox)
        alert->setCheckBox(checkBox);
    // Return presses the first button, Escape the one titled Cancel.
    if (!added.isEmpty())
        alert->setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    if (QAbstractButton* cancel = cancelButton(added))
        alert->setEscapeButton(cancel);
    if (auto* grid = qobject_cast<QGridLayout*>(alert->layout())) {
        const QMargins margins = grid->contentsMargins();
        grid->addItem(new QSpacerItem(kAlertWidth - margins.left() - margins.right(), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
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
    // A sheet of the window: no frame, title or window buttons of its own.
    alert->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    alert->setObjectName(QStringLiteral("AlertSheet"));
    alert->setStyleSheet(QStringLiteral("QMessageBox#AlertSheet { border: 1px solid rgba(0, 0, 0, 64); }"));
    SheetAttachment::attach(alert, top, hold);
    return alert;
}

} // namespace

QMessageBox* showAlert(QWidget* window, const QString& message, const QString& informativeText,
                       const std::optional<QPixmap>& icon, const QStringList& buttons,
                       std::function<void(int index)> completion) {
    return presentAlert(window, message, informativeText, icon, buttons, nullptr, SheetAttachment::Hold::window,
                        std::move(completion));
}

QMessageBox* showProgramAlert(QWidget* window, const QString& message, const QString& informativeText,
                              const std::optional<QPixmap>& icon, const QStringList& buttons, QCheckBox* checkBox,
                              std::function<void(int index)> completion) {
    return presentAlert(window, message, informativeText, icon, buttons, checkBox, SheetAttachment::Hold::program,
                        std::move(completion));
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
