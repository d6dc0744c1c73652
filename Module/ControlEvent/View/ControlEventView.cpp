/*
 * Takes the control window's keyboard, mouse, wheel and pinch input to the remote device and shows
 * the device's cursor over the picture. Keys come in through an application-wide event filter, are
 * turned into Mac codes, pass the translator and end in the manager's tap handler or in the view
 * model; pointer and gesture events go straight to the model. The translator's record of held
 * modifiers is shared by both paths: key, press, move and wheel handlers first send releases for
 * modifiers the keyboard has let go, so that no input goes out with a stale one.
 */
#include "Module/ControlEvent/View/ControlEventView.h"

#include "Common/Log/Log.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/MacKeyboardTable.h"
#include "Platform/CursorControl.h"
#include "Platform/KeyboardTap.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

// Keys without a scan code (synthetic events): the Mac code by the key's meaning.
std::optional<int64_t> macKeyCodeForQtKey(int key) {
    using K = MacKeyboardTable;
    // Qt names a key by meaning, so some rows lose the side: either Shift key becomes the left
    // one's code. Key_Enter is the keypad's Enter and Key_Return the main one. The Mac's Delete
    // key is Backspace, which is why Qt's Delete maps to ForwardDelete.
    static const std::pair<int, K> kTable[] = {
        {Qt::Key_A, K::kVK_ANSI_A},
        {Qt::Key_B, K::kVK_ANSI_B},
        {Qt::Key_C, K::kVK_ANSI_C},
        {Qt::Key_D, K::kVK_ANSI_D},
        {Qt::Key_E, K::kVK_ANSI_E},
        {Qt::Key_F, K::kVK_ANSI_F},
        {Qt::Key_G, K::kVK_ANSI_G},
        {Qt::Key_H, K::kVK_ANSI_H},
        {Qt::Key_I, K::kVK_ANSI_I},
        {Qt::Key_J, K::kVK_ANSI_J},
        {Qt::Key_K, K::kVK_ANSI_K},
        {Qt::Key_L, K::kVK_ANSI_L},
        {Qt::Key_M, K::kVK_ANSI_M},
        {Qt::Key_N, K::kVK_ANSI_N},
        {Qt::Key_O, K::kVK_ANSI_O},
        {Qt::Key_P, K::kVK_ANSI_P},
        {Qt::Key_Q, K::kVK_ANSI_Q},
        {Qt::Key_R, K::kVK_ANSI_R},
        {Qt::Key_S, K::kVK_ANSI_S},
        {Qt::Key_T, K::kVK_ANSI_T},
        {Qt::Key_U, K::kVK_ANSI_U},
        {Qt::Key_V, K::kVK_ANSI_V},
        {Qt::Key_W, K::kVK_ANSI_W},
        {Qt::Key_X, K::kVK_ANSI_X},
        {Qt::Key_Y, K::kVK_ANSI_Y},
        {Qt::Key_Z, K::kVK_ANSI_Z},
        {Qt::Key_0, K::kVK_ANSI_0},
        {Qt::Key_1, K::kVK_ANSI_1},
        {Qt::Key_2, K::kVK_ANSI_2},
        {Qt::Key_3, K::kVK_ANSI_3},
        {Qt::Key_4, K::kVK_ANSI_4},
        {Qt::Key_5, K::kVK_ANSI_5},
        {Qt::Key_6, K::kVK_ANSI_6},
        {Qt::Key_7, K::kVK_ANSI_7},
        {Qt::Key_8, K::kVK_ANSI_8},
        {Qt::Key_9, K::kVK_ANSI_9},
        {Qt::Key_Return, K::kVK_Return},
        {Qt::Key_Enter, K::kVK_ANSI_KeypadEnter},
        {Qt::Key_Tab, K::kVK_Tab},
        {Qt::Key_Space, K::kVK_Space},
        {Qt::Key_Backspace, K::kVK_Delete},
        {Qt::Key_Escape, K::kVK_Escape},
        {Qt::Key_Delete, K::kVK_ForwardDelete},
        {Qt::Key_Home, K::kVK_Home},
        {Qt::Key_End, K::kVK_End},
        {Qt::Key_PageUp, K::kVK_PageUp},
        {Qt::Key_PageDown, K::kVK_PageDown},
        {Qt::Key_Left, K::kVK_LeftArrow},
        {Qt::Key_Right, K::kVK_RightArrow},
        {Qt::Key_Up, K::kVK_UpArrow},
        {Qt::Key_Down, K::kVK_DownArrow},
        {Qt::Key_Shift, K::kVK_Shift},
        {Qt::Key_Control, K::kVK_Control},
        {Qt::Key_Alt, K::kVK_Option},
        {Qt::Key_Meta, K::kVK_Command},
        {Qt::Key_Super_L, K::kVK_Command},
        {Qt::Key_Super_R, K::kVK_RightCommand},
        {Qt::Key_CapsLock, K::kVK_CapsLock},
        {Qt::Key_F1, K::kVK_F1},
        {Qt::Key_F2, K::kVK_F2},
        {Qt::Key_F3, K::kVK_F3},
        {Qt::Key_F4, K::kVK_F4},
        {Qt::Key_F5, K::kVK_F5},
        {Qt::Key_F6, K::kVK_F6},
        {Qt::Key_F7, K::kVK_F7},
        {Qt::Key_F8, K::kVK_F8},
        {Qt::Key_F9, K::kVK_F9},
        {Qt::Key_F10, K::kVK_F10},
        {Qt::Key_F11, K::kVK_F11},
        {Qt::Key_F12, K::kVK_F12},
        {Qt::Key_Minus, K::kVK_ANSI_Minus},
        {Qt::Key_Equal, K::kVK_ANSI_Equal},
        {Qt::Key_Comma, K::kVK_ANSI_Comma},
        {Qt::Key_Period, K::kVK_ANSI_Period},
        {Qt::Key_Slash, K::kVK_ANSI_Slash},
        {Qt::Key_Semicolon, K::kVK_ANSI_Semicolon},
        {Qt::Key_Apostrophe, K::kVK_ANSI_Quote},
        {Qt::Key_BracketLeft, K::kVK_ANSI_LeftBracket},
        {Qt::Key_BracketRight, K::kVK_ANSI_RightBracket},
        {Qt::Key_Backslash, K::kVK_ANSI_Backslash},
        {Qt::Key_QuoteLeft, K::kVK_ANSI_Grave},
    };
    for (const auto& [qtKey, mac] : kTable)
        if (qtKey == key)
            return rawValue(mac);
    // A shifted symbol such as Qt::Key_Exclam has no row. The caller then has no code, and
    // handleKey leaves the event to the toolkit.
    return std::nullopt;
}

Qt::CursorShape shapeOf(CursorType type) {
    switch (type) {
    case CursorType::iBeam:
        return Qt::IBeamCursor;
    case CursorType::wait:
        return Qt::WaitCursor;
    case CursorType::cross:
        return Qt::CrossCursor;
    case CursorType::up:
        return Qt::UpArrowCursor;
    case CursorType::size:
    case CursorType::sizeAll:
        return Qt::SizeAllCursor;
    // Qt's FDiag runs from top left to bottom right, BDiag from bottom left to top right; swapping
    // them would show the resize arrows mirrored.
    case CursorType::sizeNWSE:
        return Qt::SizeFDiagCursor;
    case CursorType::sizeNESW:
        return Qt::SizeBDiagCursor;
    case CursorType::sizeWE:
        return Qt::SizeHorCursor;
    case CursorType::sizeNS:
        return Qt::SizeVerCursor;
    case CursorType::no:
        return Qt::ForbiddenCursor;
    case CursorType::hand:
        return Qt::PointingHandCursor;
    // BusyCursor keeps the arrow beside the wait sign, since the user can still click; WaitCursor
    // above stands for a program that takes no input.
    case CursorType::appStarting:
        return Qt::BusyCursor;
    case CursorType::help:
        return Qt::WhatsThisCursor;
    case CursorType::hide:
        return Qt::BlankCursor;
    // A type without a row of its own shows the arrow, so the shape of an earlier cursor does not
    // linger.
    default:
        return Qt::ArrowCursor;
    }
}

Ruvane::Point point(QPointF p) {
    return {p.x(), p.y()};
}

// The X server's word that a grab of another client over the view's window ended: the toolkit passes over the
// focus changes of a grab, so the window never learns of the keys let go while it lasted.
class GrabEndFilter final : public QAbstractNativeEventFilter {
public:
    explicit GrabEndFilter(ControlEventView* view) : view_(view) {}

    // Each path returns false: the filter only watches, and the toolkit still handles the event
    // itself.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // The message pointer may be read as an xcb event only under this type name; other
        // platforms pass other structures.
        if (type != "xcb_generic_event_t" || !view_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks an event another client sent by request. Masking it
        // off leaves the event's code.
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        const QWindow* own = view_->window()->windowHandle();
        // An ordinary window switch brings a focus-in of another mode and is left to the toolkit.
        // The id check leaves out the program's other windows.
        if (focus->mode != XCB_NOTIFY_MODE_UNGRAB || !own || focus->event != own->winId())
            return false;
        // Out of the toolkit's event dispatch: the check asks the server and sends to the device.
        ControlEventView* view = view_;
        // The view is the context object, so Qt drops the queued call if the view is destroyed
        // before it runs.
        QMetaObject::invokeMethod(
            view, [view] { view->grabOfAnotherClientEnded(); }, Qt::QueuedConnection);
        return false;
    }

private:
    // Turns null by itself when the view goes, which the first test of the filter relies on.
    QPointer<ControlEventView> view_;
};

} // namespace

ControlEventView::ControlEventView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt reports moves only while a button is down, and the device's pointer
    // would stand still between clicks.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The picture is the device's screen: the device shows its own focus.
    setProperty("velkorNoFocusRing", true);
    setFocus();
    model_.installRawDeltaHandler();
    startLocalMonitor();
    // The translator has to start from the desktop's lock state, because Caps Lock may have been
    // on before the view existed.
    readCapsLock();
    if (qApp) {
        grabEndFilter_ = std::make_unique<GrabEndFilter>(this);
        qApp->installNativeEventFilter(grabEndFilter_.get());
    }
}

// Both filters come off while the members they reach are still alive. qApp is null once the
// application object is gone, hence the checks.
ControlEventView::~ControlEventView() {
    stopListen();
    if (qApp && grabEndFilter_)
        qApp->removeNativeEventFilter(grabEndFilter_.get());
}

// The view keeps its own pointer beside the model's, because the Caps Lock, tap and release-all
// steps call the manager directly. With null those steps are skipped.
void ControlEventView::setControlEventManager(ControlEventManager* manager) {
    controlEventManager_ = manager;
    model_.setControlEventManager(manager);
}

void ControlEventView::setContainerViewController(ControlEventPage* page) {
    model_.setContainerViewController(page);
}

void ControlEventView::setOfsetForScrollView(QPointF offset) {
    model_.ofsetForScrollView = point(offset);
}

void ControlEventView::setCursorType(const std::optional<LocalCursor>& cursor) {
    cursorType_ = cursor;
    applyCursor();
}

// No cursor gives the arrow, a system cursor its matching shape, and otherwise the image bytes are
// decoded. The choice is made afresh from cursorType_ at each call, so enterEvent can repeat it.
void ControlEventView::applyCursor() {
    if (!cursorType_) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (cursorType_->systemCursor) {
        setCursor(shapeOf(*cursorType_->systemCursor));
        return;
    }
    // Bytes that do not decode leave the cursor as it was.
    QImage image = QImage::fromData(cursorType_->imageData.data(), static_cast<int>(cursorType_->imageData.size()));
    if (image.isNull())
        return;
    // The image is stretched to exactly this size, even if its proportions change. The hot spot is
    // passed on unscaled, so it has to be measured in this size and not in the image's own pixels.
    // Fractions are cut off: a width of 31.9 becomes 31.
    const QSize size(static_cast<int>(cursorType_->size.width), static_cast<int>(cursorType_->size.height));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setCursor(QCursor(pixmap, static_cast<int>(cursorType_->hotSpot.x), static_cast<int>(cursorType_->hotSpot.y)));
}

void ControlEventView::installImageSizeReader() {
    // The reader captures nothing, so it does not depend on any view staying alive.
    LocalMouse::setImageSizeReader([](const std::vector<uint8_t>& data) -> std::optional<Ruvane::Size> {
        QImage image = QImage::fromData(data.data(), static_cast<int>(data.size()));
        if (image.isNull())
            return std::nullopt;
        return Ruvane::Size{static_cast<double>(image.width()), static_cast<double>(image.height())};
    });
}

// --- Key monitor.

void ControlEventView::startLocalMonitor() {
    Log::info("Keyboard-原始输入-startLocalMonitor");
    // The flag keeps a repeated start from installing the filter again, which in Qt would move it
    // ahead of filters added since.
    if (monitorInstalled_ || !qApp)
        return;
    // Installed on the application, the filter sees events of objects all over the program, so
    // eventFilter has to pick out those of this window.
    qApp->installEventFilter(this);
    monitorInstalled_ = true;
}

void ControlEventView::stopListen() {
    Log::info("stopLocalKeyboardMonitor");
    // A repeated stop ends here, as when the destructor follows an earlier call.
    if (!monitorInstalled_)
        return;
    Log::info("stopLocalKeyboardMonitor-has monitor");
    if (qApp)
        qApp->removeEventFilter(this);
    monitorInstalled_ = false;
}

void ControlEventView::resetKeyboard() {
    Log::info("resetKeyboard");
    // Only a missing monitor is put back. The translator's state and the keys held on the device
    // are not touched.
    if (monitorInstalled_)
        return;
    Log::info("resetKeyboard is nil");
    startLocalMonitor();
}

// The physical key comes first, so the code does not change with the keyboard layout. The key's
// meaning is the fallback, also for a scan code the translator does not know.
std::optional<int64_t> ControlEventView::macKeyCode(const QKeyEvent& event) {
    const quint32 scanCode = event.nativeScanCode();
    // X11 key codes are the kernel's input codes plus 8.
    if (scanCode > 8)
        if (auto code = LocalKeyTranslator::macKeyCodeForEvdev(scanCode - 8))
            return code;
    return macKeyCodeForQtKey(event.key());
}

bool ControlEventView::controlWindowIsKey() const {
    const QWidget* own = window();
    return own && own->isActiveWindow();
}

void ControlEventView::readCapsLock() {
    // When the desktop gives no answer, the translator keeps the state it had.
    if (auto on = ControlEventManager::localCapsLockOn())
        translator_.setCapsLockOn(*on);
}

void ControlEventView::tellCapsLock() {
    if (!controlEventManager_ || !controlWindowIsKey())
        return;
    // A handle of 0 counts as no connection. Nothing is recorded then, so the state still goes out
    // with a later key once there is a connection.
    const uint64_t handle = controlEventManager_->connectionHandle();
    const bool on = translator_.capsLockOn();
    // The handle is part of the comparison because a new connection has been told nothing. After
    // (7, on) was told, (7, on) is skipped, while (8, on) and (7, off) are sent.
    if (handle == 0 || capsLockTold_ == std::make_pair(handle, on))
        return;
    // The flags describe the lock alone: 0x10100 when it is on, 0x100 when it is off.
    controlEventManager_->handleNormalCapsLock(MacKeyCode::kCapsLock,
                                               on ? MacModifierFlag::kNoModifier | MacModifierFlag::kCapsLock
                                                  : MacModifierFlag::kNoModifier);
    capsLockTold_ = std::make_pair(handle, on);
}

// Returns true to swallow the event. The order matters: missed modifier releases go out first,
// then the lock state, then the key, so the device reads the key under the right state. The cast
// to QInputEvent is needed because QKeyEvent hides the base modifiers() with its own.
bool ControlEventView::handleKey(QKeyEvent* event) {
    const bool isPress = event->type() == QEvent::KeyPress;
    auto code = macKeyCode(*event);
    if (!code)
        return false;
    // The state before this event: QKeyEvent's own modifiers() already counts a modifier key's own change.
    releaseModifiersNotHeld(static_cast<const QInputEvent&>(*event).modifiers(), code);
    // The lock key is left out because the state held here is still the one from before its press;
    // sending it would tell the device the old state.
    if (*code != MacKeyCode::kCapsLock)
        tellCapsLock();
    auto translated = translator_.translate(*code, isPress, event->isAutoRepeat(), event->text().toStdString());
    // A key that translates to nothing is still swallowed while the window is active, so no widget
    // or shortcut of the program reacts to it.
    if (!translated)
        return controlWindowIsKey();
    // The lock key's own event tells the device its new state.
    if (*code == MacKeyCode::kCapsLock && controlEventManager_ && controlWindowIsKey())
        capsLockTold_ = std::make_pair(controlEventManager_->connectionHandle(), translator_.capsLockOn());
    return deliver(*translated);
}

bool ControlEventView::deliver(const LocalKeyEvent& event) {
    // The tap road: the keyboard grab's events go to the key state first, as a system tap would see them.
    if (controlEventManager_ && !controlEventManager_->isTriggerLocalCombineKey()) {
        // Without an enabled tap, or when its handler does not take the event, the event falls
        // through to the view model below.
        auto* tap = ControlEventManager::keyboardTap();
        if (tap && tap->isEnabled() && controlWindowIsKey()) {
            using Type = ControlEventManager::TapEvent::Type;
            // A translated event that is neither a key down nor a key up counts as a change of
            // modifiers.
            const Type type = event.type == LocalKeyEvent::Type::keyDown ? Type::keyDown
                              : event.type == LocalKeyEvent::Type::keyUp ? Type::keyUp
                                                                         : Type::flagsChanged;
            if (ControlEventManager::handleKeyboardEvent({type, event.keyCode, event.flags}))
                return true;
        }
    }
    return model_.handleLocalKeyEvent(event, controlWindowIsKey());
}

// The four Qt modifiers are rewritten as Mac flag bits: Shift and Control held give 0x60000. Caps
// Lock has no Qt modifier, so it plays no part here.
void ControlEventView::releaseModifiersNotHeld(Qt::KeyboardModifiers held, std::optional<int64_t> eventKey) {
    uint64_t flags = 0;
    if (held & Qt::ShiftModifier)
        flags |= MacModifierFlag::kShift;
    if (held & Qt::ControlModifier)
        flags |= MacModifierFlag::kControl;
    if (held & Qt::AltModifier)
        flags |= MacModifierFlag::kOption;
    if (held & Qt::MetaModifier)
        flags |= MacModifierFlag::kCommand;
    // Keys listed here are named by code, because the flags cannot vouch for them: the event's own
    // key may just be changing.
    std::vector<int64_t> keysHeld;
    if (eventKey)
        keysHeld.push_back(*eventKey);
    // AltGr is the right Alt key, held on the device for the third level its layout types with it.
    if (held & Qt::GroupSwitchModifier)
        keysHeld.push_back(rawValue(MacKeyboardTable::kVK_RightOption));
    // Releases take the same road as real key events, so whichever side recorded the press also
    // learns of the release.
    for (const LocalKeyEvent& release : translator_.releasesOfModifiersNotHeld(flags, keysHeld)) {
        Log::info("Keyboard-released a modifier the keyboard no longer holds");
        deliver(release);
    }
}

void ControlEventView::grabOfAnotherClientEnded() {
    // The query asks the window system for the state now; Qt's stored modifiers date from the last
    // event it processed, before the grab ended. There is no key event here, hence no key to
    // exempt.
    if (controlWindowIsKey())
        releaseModifiersNotHeld(QGuiApplication::queryKeyboardModifiers(), std::nullopt);
}

// Only key events of this view's own window are handled; keys typed in another window of the
// program pass through. When handleKey returns true the event ends here.
bool ControlEventView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A key event passes the filter once per object on its way; the window's turn is the first.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWindowType() &&
        static_cast<QWindow*>(watched) == window()->windowHandle())
        return handleKey(static_cast<QKeyEvent*>(event));
    if (type == QEvent::WindowActivate && watched == window())
        readCapsLock();
    if (type == QEvent::ApplicationStateChange || type == QEvent::WindowDeactivate)
        if (watched == window() && controlEventManager_) {
            // Once the window is inactive, key releases go elsewhere. The translator forgets what
            // was held and the manager lets go of its keys, or they could stay down on the device.
            translator_.reset();
            controlEventManager_->releaseAllKey();
        }
    return QWidget::eventFilter(watched, event);
}

// --- Mouse.

bool ControlEventView::pointerOverView() const {
    // The topmost widget under the pointer must be this view, so a button or panel lying over the
    // picture counts as outside.
    return QApplication::widgetAt(QCursor::pos()) == this;
}

void ControlEventView::needSendMouseMove() {
    // The model gets the pointer twice, relative to the view and relative to the window, with the
    // view's size to judge the first by.
    model_.needSendMouseMove(point(mapFromGlobal(QCursor::pos()).toPointF()),
                             {static_cast<double>(width()), static_cast<double>(height())},
                             point(window()->mapFromGlobal(QCursor::pos()).toPointF()));
}

void ControlEventView::mousePressEvent(QMouseEvent* event) {
    // A click carries the held modifiers to the device with it: none that the keyboard let go meanwhile.
    releaseModifiersNotHeld(event->modifiers(), std::nullopt);
    const bool over = pointerOverView();
    // Qt stamps events in milliseconds, the model takes seconds: 2500 becomes 2.5.
    const double time = static_cast<double>(event->timestamp()) / 1000.0;
    switch (event->button()) {
    case Qt::LeftButton:
        model_.mouseDown(point(event->position()), time, over);
        break;
    case Qt::RightButton:
        // Uses the pointer's position at this moment, not the one stored in the event, which may
        // have waited in the queue.
        model_.rightMouseDown(point(mapFromGlobal(QCursor::pos()).toPointF()),
                              {static_cast<double>(width()), static_cast<double>(height())}, over);
        break;
    // Buttons are numbered left 0, right 1, middle 2, back 3 and forward 4. A release has to pass
    // the number of its press.
    case Qt::MiddleButton:
        model_.otherMouseDown(2, over);
        break;
    case Qt::BackButton:
        model_.otherMouseDown(3, over);
        break;
    case Qt::ForwardButton:
        model_.otherMouseDown(4, over);
        break;
    default:
        break;
    }
    // Accepted even for a button without a case, so the press does not travel on to the parent
    // widget.
    event->accept();
}

void ControlEventView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending the mouse to the widget that took the press, so a release can arrive with
    // the pointer outside. It is passed on all the same, with `over` telling the model.
    const bool over = pointerOverView();
    switch (event->button()) {
    case Qt::LeftButton:
        model_.mouseUp(0, over);
        break;
    case Qt::RightButton:
        model_.mouseUp(1, over);
        break;
    case Qt::MiddleButton:
        model_.otherMouseUp(2, over);
        break;
    case Qt::BackButton:
        model_.otherMouseUp(3, over);
        break;
    case Qt::ForwardButton:
        model_.otherMouseUp(4, over);
        break;
    default:
        break;
    }
    event->accept();
}

void ControlEventView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF global = event->globalPosition();
    // In game mode the pointer is put back after each move; arriving there is no movement of the mouse.
    if (auto cursor = ControlEventManager::cursorControl(); cursor && cursor->isHoldPoint({global.x(), global.y()})) {
        // The position is still recorded, so the next step is measured from the hold point: from
        // (500, 300) to (503, 298) gives (3, -2), without the jump back mixed in.
        lastGlobalPosition_ = global;
        event->accept();
        return;
    }
    // No move goes out with a modifier the keyboard let go while another client had the keys.
    releaseModifiersNotHeld(event->modifiers(), std::nullopt);
    // The first move has nothing to be measured from and counts as zero. Global positions keep the
    // step right even if the view itself moves.
    const QPointF delta = lastGlobalPosition_ ? global - *lastGlobalPosition_ : QPointF();
    lastGlobalPosition_ = global;
    const double time = static_cast<double>(event->timestamp()) / 1000.0;
    const bool over = pointerOverView();
    // A drag goes out whatever the application's state, because its button went down in this view.
    if (event->buttons() != Qt::NoButton)
        model_.mouseDragged(point(event->position()), time, point(delta), over);
    else if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        // A pointer passing over the picture while another program is in front is not the user's on the device.
        model_.mouseMoved(point(event->position()), time, point(delta), over);
    event->accept();
}

void ControlEventView::wheelEvent(QWheelEvent* event) {
    releaseModifiersNotHeld(event->modifiers(), std::nullopt);
    // A touchpad may report pixels; a plain wheel leaves them null and gives angles, where 120 is
    // one notch, so -240 becomes -2. The last argument tells the model which unit it gets.
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull())
        model_.scrollWheel(pixels.x(), pixels.y(), true);
    else
        model_.scrollWheel(event->angleDelta().x() / 120.0, event->angleDelta().y() / 120.0, false);
    event->accept();
}

void ControlEventView::enterEvent(QEnterEvent* event) {
    applyCursor();
    QWidget::enterEvent(event);
}

// Tab and Shift+Tab belong to the device, never to the window's buttons.
bool ControlEventView::focusNextPrevChild(bool) {
    return false;
}

bool ControlEventView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        using Phase = ControlEventViewModel::GesturePhase;
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            model_.magnify(Phase::began, 0);
            break;
        // The desktop reports the pinch as a fraction of the size; steps are counted in hundredths.
        case Qt::ZoomNativeGesture:
            // A reported value of 0.05 goes on as 5.
            model_.magnify(Phase::changed, gesture->value() * 100);
            break;
        case Qt::EndNativeGesture:
            model_.magnify(Phase::ended, 0);
            break;
        default:
            break;
        }
        // Other native gestures, such as rotation, end here too without reaching the device.
        return true;
    }
    return QWidget::event(event);
}
