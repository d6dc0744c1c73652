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
#include <utility>
#include <vector>

namespace {

constexpr const char* kTitleAreaProperty = "velkorSheetTitleArea";
constexpr const char* kOwnHeightProperty = "velkorSheetOwnHeight";
constexpr const char* kMinimumHeightProperty = "velkorSheetMinimumHeight";

int titleAreaHeight(const QWidget* window) {
    const QVariant height = window->property(kTitleAreaProperty);
    return height.isValid() ? height.toInt() : SheetAttachment::kTitleAreaHeight;
}

void restore(QWidget* window) {
    if (window && window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// One sheet on one window: its place, and the window's input while it shows.
class SheetLink final : public QObject {
public:
    SheetLink(QWidget* sheet, QWidget* owner, SheetAttachment::Hold hold)
        : QObject(sheet), sheet_(sheet), owner_(owner), hold_(hold) {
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
    [[nodiscard]] bool holdsProgram() const { return hold_ == SheetAttachment::Hold::program && isShown(); }

    void place() {
        if (!sheet_ || !owner_)
            return;
        correctionsLeft_ = kCorrections;
        fitHeight();
        sheet_->move(hangingPoint());
    }

    // A sheet that may shrink takes the room under the title area, its own height at most.
    void fitHeight() {
        const QVariant own = sheet_->property(kOwnHeightProperty);
        if (!own.isValid())
            return;
        const QScreen* screen = owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        const int top = std::max(owner_->geometry().y() + titleAreaHeight(owner_), area.top());
        const int height =
            SheetAttachment::fittedHeight(own.toInt(), sheet_->property(kMinimumHeightProperty).toInt(), top, area);
        if (sheet_->height() != height)
            sheet_->setFixedHeight(height);
    }

    [[nodiscard]] QPoint hangingPoint() const {
        const QScreen* screen = owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        return SheetAttachment::placement(owner_->geometry(), sheet_->size(), titleAreaHeight(owner_), area);
    }

    // A window manager may put the sheet elsewhere on its own: one that frames a new window before it reads that
    // the sheet wants no frame keeps it where the frame put it (i3, 18 px lower). The sheet goes back under the
    // title area, a few times at most, so a manager that insists is not fought for ever.
    void sheetMoved() {
        if (!sheet_ || !owner_ || !sheet_->isVisible() || sheet_->pos() == hangingPoint() || correctionsLeft_ <= 0)
            return;
        --correctionsLeft_;
        sheet_->move(hangingPoint());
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

    // The window and its sheet in front of the others, neither minimised, the sheet with the keyboard.
    void bringForward() {
        if (!isShown())
            return;
        restore(owner_);
        restore(sheet_);
        owner_->raise();
        giveBackKeyboard();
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
            else if (type == QEvent::WindowStateChange && isShown())
                ownerStateChanged();
        } else if (watched == sheet_.data()) {
            if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::LayoutRequest)
                place();
            else if (type == QEvent::Move)
                sheetMoved();
            else if (type == QEvent::WindowStateChange && isShown())
                sheetStateChanged();
            else if (type == QEvent::WindowActivate)
                hadKeyboard_ = true;
            // Not from a sheet already told to hide: the toolkit takes the keyboard from it as it goes.
            else if (type == QEvent::WindowDeactivate && !sheet_->isHidden())
                hadKeyboard_ = false;
            // A sheet that had the keyboard hands it back to its window; one ended while the user works in another
            // window, of this program or another, leaves the keyboard there.
            else if (type == QEvent::Hide) {
                const bool handBack = std::exchange(hadKeyboard_, false);
                if (handBack && owner_ && owner_->isVisible() && !anotherWindowIsActive())
                    owner_->activateWindow();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The toolkit may already have taken the keyboard from a sheet that is hiding: only a window other than the
    // sheet and its own tells that the user is working elsewhere.
    [[nodiscard]] bool anotherWindowIsActive() const {
        const QWidget* active = QApplication::activeWindow();
        return active && active != sheet_.data() && active != owner_.data();
    }

    // Minimised with its window or not at all: the window manager may minimise a sheet on its own (a chord, a
    // task bar) and a sheet hidden that way would leave its window taking no input with nothing to say why.
    void sheetStateChanged() {
        if (!sheet_->isMinimized())
            return;
        if (hold_ == SheetAttachment::Hold::program)
            QTimer::singleShot(0, this, [this] { bringForward(); });
        else if (!owner_->isMinimized())
            owner_->showMinimized();
    }

    void ownerStateChanged() {
        if (owner_->isMinimized()) {
            // The program waits for this answer: the question does not leave the screen.
            if (hold_ == SheetAttachment::Hold::program)
                QTimer::singleShot(0, this, [this] { bringForward(); });
        } else if (sheet_->isMinimized()) {
            restore(sheet_);
            sheet_->raise();
        }
    }

    QPointer<QWidget> sheet_;
    QPointer<QWidget> owner_;
    SheetAttachment::Hold hold_;
    WindowDragMove drag_;
    bool waitsForOwner_ = false;
    static constexpr int kCorrections = 3;
    int correctionsLeft_ = kCorrections;
    // The sheet holds the keyboard, as the window system last said.
    bool hadKeyboard_ = false;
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
        QWidget* window = static_cast<QWidget*>(watched)->window();
        for (SheetLink* link : SheetLink::links()) {
            if (link->owner() == window && link->isShown())
                return link->takeInput(event);
        }
        if (holdsProgramItself(*window))
            return false;
        for (SheetLink* link : SheetLink::links()) {
            if (link->holdsProgram() && isProgramWindow(*window)) {
                if (event->type() == QEvent::MouseButtonPress)
                    link->bringForward();
                return true;
            }
        }
        return false;
    }

private:
    // A question that holds the program takes its answer whatever else holds it: two that kept each other's
    // input would leave the program with no way on. A window modal to the whole program is such a question too;
    // the toolkit keeps the others behind it until it is answered.
    static bool holdsProgramItself(const QWidget& window) {
        if (window.isModal() && window.windowModality() == Qt::ApplicationModal)
            return true;
        return std::ranges::any_of(SheetLink::links(), [&](const SheetLink* link) {
            return link->holdsProgram() && link->sheet() == &window;
        });
    }

    // The windows a held program keeps from the user: not the menus and pop-ups of the windows it leaves alone,
    // nor the tray icon's own window, which the window manager does not handle.
    static bool isProgramWindow(const QWidget& window) {
        const Qt::WindowType type = window.windowType();
        return type != Qt::Popup && type != Qt::ToolTip && !window.windowFlags().testFlag(Qt::BypassWindowManagerHint);
    }
};

} // namespace

namespace SheetAttachment {

void attach(QWidget* sheet, QWidget* owner, Hold hold) {
    QWidget* window = owner ? owner->window() : nullptr;
    if (!sheet || !window)
        return;
    SheetInputGate::install();
    auto* link = new SheetLink(sheet, window, hold);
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

void setShrinksToScreen(QWidget* sheet, int height, int minimumHeight) {
    sheet->setProperty(kOwnHeightProperty, height);
    sheet->setProperty(kMinimumHeightProperty, std::min(height, minimumHeight));
}

int fittedHeight(int height, int minimumHeight, int top, const QRect& screen) {
    if (!screen.isValid())
        return height;
    // A window moved low leaves less than the minimum: the sheet keeps that much, and its foot leaves the screen
    // until the user drags the window up again.
    return std::clamp(screen.bottom() + 1 - top, std::min(minimumHeight, height), height);
}

QPoint placement(const QRect& window, QSize sheet, int titleAreaHeight, const QRect& screen) {
    QPoint at(window.x() + (window.width() - sheet.width()) / 2, window.y() + titleAreaHeight);
    // Always under the title area, also where that leaves its bottom off the screen (a window moved low): the user
    // drags the window, and the sheet with it, to reach the rest.
    if (screen.isValid()) {
        at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - sheet.width())));
        at.setY(std::max(at.y(), screen.top()));
    }
    return at;
}

} // namespace SheetAttachment
