#include "Common/UI/SheetAttachment.h"

#include "Common/UI/WindowDragMove.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kTitleAreaProperty = "velkorSheetTitleArea";

int titleAreaHeight(const QWidget* window) {
    const QVariant height = window->property(kTitleAreaProperty);
    return height.isValid() ? height.toInt() : SheetAttachment::kTitleAreaHeight;
}

// One sheet on one window: its place, and the window's input while it shows.
class SheetLink final : public QObject {
public:
    SheetLink(QWidget* sheet, QWidget* owner) : QObject(sheet), sheet_(sheet), owner_(owner) {
        owner->installEventFilter(this);
        sheet->installEventFilter(this);
        links().push_back(this);
    }
    ~SheetLink() override { std::erase(links(), this); }

    static std::vector<SheetLink*>& links() {
        static std::vector<SheetLink*> all;
        return all;
    }
    [[nodiscard]] QWidget* owner() const { return owner_; }
    [[nodiscard]] QWidget* sheet() const { return sheet_; }
    [[nodiscard]] bool isShown() const { return sheet_ && owner_ && sheet_->isVisible(); }

    void place() {
        if (!sheet_ || !owner_)
            return;
        const QScreen* screen = owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        sheet_->move(SheetAttachment::placement(owner_->geometry(), sheet_->size(), titleAreaHeight(owner_), area));
    }

    // Shows the sheet with its window: a window still hidden (a start at login) shows its sheet when it shows.
    void present() {
        if (!sheet_ || !owner_)
            return;
        if (!owner_->isVisible()) {
            waitsForOwner_ = true;
            return;
        }
        waitsForOwner_ = false;
        sheet_->show();
        place();
        sheet_->raise();
        sheet_->activateWindow();
    }

    void giveBackKeyboard() {
        QTimer::singleShot(0, sheet_, [sheet = sheet_] {
            if (sheet && sheet->isVisible()) {
                sheet->raise();
                sheet->activateWindow();
            }
        });
    }

    // Input meant for the window while its sheet shows: a left-button drag moves the window, the rest goes nowhere.
    bool takeInput(QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (drag_.press(*static_cast<QMouseEvent*>(event)))
                giveBackKeyboard();
            return true;
        case QEvent::MouseMove:
            if (owner_)
                (void)drag_.move(*static_cast<QMouseEvent*>(event), *owner_);
            return true;
        case QEvent::MouseButtonRelease:
            (void)drag_.release(*static_cast<QMouseEvent*>(event));
            return true;
        default:
            return true;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (watched == owner_.data()) {
            if (type == QEvent::Move || type == QEvent::Resize)
                place();
            else if (type == QEvent::Show && waitsForOwner_)
                QTimer::singleShot(0, this, [this] { present(); });
            else if (type == QEvent::WindowActivate && isShown())
                giveBackKeyboard();
        } else if (watched == sheet_.data()) {
            if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::LayoutRequest)
                place();
            // The window whose sheet ends is the active one again.
            else if (type == QEvent::Hide && owner_ && owner_->isVisible())
                owner_->activateWindow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> sheet_;
    QPointer<QWidget> owner_;
    WindowDragMove drag_;
    bool waitsForOwner_ = false;
};

bool isBlockedInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Keeps the input of windows with a sheet shown away from their views.
class SheetInputGate final : public QObject {
public:
    static void install() {
        static QPointer<SheetInputGate> gate;
        if (!gate && qApp) {
            gate = new SheetInputGate(qApp);
            qApp->installEventFilter(gate);
        }
    }

protected:
    explicit SheetInputGate(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isBlockedInput(event->type()) || !watched->isWidgetType())
            return false;
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        for (SheetLink* link : SheetLink::links()) {
            if (link->owner() == window && link->isShown())
                return link->takeInput(event);
        }
        return false;
    }
};

} // namespace

namespace SheetAttachment {

void attach(QWidget* sheet, QWidget* owner) {
    QWidget* window = owner ? owner->window() : nullptr;
    if (!sheet || !window)
        return;
    SheetInputGate::install();
    auto* link = new SheetLink(sheet, window);
    link->present();
}

QWidget* shownSheet(const QWidget* window) {
    for (SheetLink* link : SheetLink::links()) {
        if (link->owner() == window && link->isShown())
            return link->sheet();
    }
    return nullptr;
}

void setTitleAreaHeight(QWidget* window, int height) {
    window->setProperty(kTitleAreaProperty, height);
}

QPoint placement(const QRect& window, QSize sheet, int titleAreaHeight, const QRect& screen) {
    QPoint at(window.x() + (window.width() - sheet.width()) / 2, window.y() + titleAreaHeight);
    if (screen.isValid()) {
        at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - sheet.width())));
        at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - sheet.height())));
    }
    return at;
}

} // namespace SheetAttachment
