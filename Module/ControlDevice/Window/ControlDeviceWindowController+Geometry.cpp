/*
 * Places the session window and the remote picture inside it, in rectangles with a bottom-left
 * origin until holdRemoteFrame hands one to Qt. A new window takes its frame from a stored record,
 * and the fit result kept then decides later whether the first picture may resize the window.
 * Computed window frames go out through setWindowFrame; calRemoteFrameSize derives remoteFrameRect
 * from the current window frame and applies it. A frame has to be saved before isFullScreen is
 * set, because saving does nothing afterwards.
 */
#include "Common/Log/Log.h"
#include "Common/Tools/WindowPlacementQt.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

using ControlWindowGeometry::text;

namespace {

// Copies the four numbers as they are; changing from Qt's top-left origin is left to
// fromQtGeometry, so a Qt rectangle must go through that first.
Ruvane::Rect toRect(const ScreenRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

ScreenRect toScreenRect(const Ruvane::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// The part of each screen windows may take, bottom-left origin.
std::vector<Ruvane::Rect> availableAreas() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen's height is passed for every screen, not the screen's own, so that all
    // the areas share one origin.
    const double primaryHeight = primary ? primary->geometry().height() : 0.0;
    std::vector<Ruvane::Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(toRect(fromQtGeometry(QRectF(screen->availableGeometry()), primaryHeight)));
    return areas;
}

} // namespace

Ruvane::Rect ControlDeviceWindowController::windowFrame() const {
    return window() ? window()->contentRect() : Ruvane::Rect();
}

// In full screen the frame is requested as given, since it may cover parts of the screen that the
// available areas leave out. Otherwise it is first fitted to those areas.
void ControlDeviceWindowController::setWindowFrame(const Ruvane::Rect& frame) {
    if (!window())
        return;
    if (isFullScreen) {
        controlWindow()->requestContentRect(frame);
        return;
    }
    // Without a title bar of the manager's, nothing else brings the strip back once a frame grown around its
    // centre or a saved one puts it off the screen.
    const auto areas = availableAreas();
    // The fallback is the area of the window's own screen, or the first area listed when the
    // window has no screen, or an empty rectangle when there are no screens at all.
    Ruvane::Rect fallback = areas.empty() ? Ruvane::Rect() : areas.front();
    if (const QScreen* own = window()->screen()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        fallback = toRect(fromQtGeometry(QRectF(own->availableGeometry()), primary ? primary->geometry().height() : 0));
    }
    controlWindow()->requestContentRect(ControlWindowGeometry::keptOnScreen(frame, areas, fallback));
}

// Reads the device's stored record, lets getFitInitRect choose a frame and applies it. The result
// stays in windowInitFitResult_, which setRemoteFrameSize consults when the first picture arrives,
// so this has to run before that.
void ControlDeviceWindowController::setWindowInitLocation(const ConnectDeviceInput& input) {
    if (!window())
        return;
    WindowInitLocationInput place;
    place.renderMode = connectManager_ ? int(connectManager_->customVideoConfig.renderMode) : 0;
    place.deviceId = input.deviceId;
    // A window not yet shown belongs to whichever screen its initial frame happens to fall on (with the primary on
    // the right, the left one); a new window goes where the user works, on the screen of the window opening it.
    place.currentScreen = screenFrame(window()->isVisible() ? window()->screen() : mainScreen());
    place.deviceLastWindowInfo = windowInitLocation_.load(input.deviceId);
    place.screens = attachedScreenFrames();
    // The empty record stands in for a missing one in the log alone; the fit receives the optional
    // itself and can tell the two apart.
    const DeviceLastWindowInfo record = place.deviceLastWindowInfo.value_or(DeviceLastWindowInfo{});
    const std::string device = input.deviceId.value_or("");
    Log::info("初始窗口位置与大小-读取内容-" + device + "-内容大小：" + text(toRect(record.videoRect)) + "-窗体大小：" +
              text(toRect(record.windowRect)) + "-屏幕大小：" + text(toRect(record.screenRect)));
    windowInitFitResult_ = WindowInitLocation::getFitInitRect(place);
    Log::info("初始窗口位置与大小-得出合适-" + device + "-合适大小：" +
              text(toRect(windowInitFitResult_.recommendRect)) + "-类型：" +
              std::to_string(int(windowInitFitResult_.type)) + "-需要默认居中：" +
              (windowInitFitResult_.needDefaultCenter ? "true" : "false"));
    setWindowFrame(toRect(windowInitFitResult_.recommendRect));
    // Centring follows the frame request, so that the recommended position does not override it.
    if (windowInitFitResult_.needDefaultCenter)
        centerOnMainScreen(*window());
}

// Stores the window's frame, its screen and the picture size under the device id. A caller passes
// `windowed` when the window's present frame is already the full-screen one; without it the
// present frame is stored. Sessions without a device id store nothing, as there is no key for
// them.
void ControlDeviceWindowController::saveWindowInitLocation(std::optional<Ruvane::Rect> windowed) {
    if (!connectManager_ || !connectManager_->deviceId || !window())
        return;
    const auto screen = screenFrame(window()->screen());
    // windowWillEnterFullScreen calls this before it sets isFullScreen; called after, it would
    // return here and the windowed frame would not be stored.
    if (isFullScreen || !screen)
        return;
    const double scale = window()->devicePixelRatioF();
    const auto frameSize = connectManager_->controlStreamerModel().currentFrameSize;
    const std::string& deviceId = *connectManager_->deviceId;
    Log::info("初始窗口位置与大小-保存内容-" + deviceId + "-内容原始：" +
              text(Ruvane::Size{frameSize.width, frameSize.height}) + "-窗体缩放比：" + text(scale));
    DeviceLastWindowInfo info;
    // The frame size is divided by the window's scale: 1920 × 1080 at a scale of 1.5 is stored as
    // 1280 × 720.
    info.videoRect = {0, 0, frameSize.width / scale, frameSize.height / scale};
    info.windowRect = toScreenRect(windowed.value_or(windowFrame()));
    info.screenRect = *screen;
    windowInitLocation_.save(info, deviceId);
    Log::info("初始窗口位置与大小-保存内容-" + deviceId + "-内容大小：" + text(toRect(info.videoRect).size()) +
              "-窗体大小：" + text(toRect(info.windowRect)) + "-屏幕大小：" + text(toRect(info.screenRect)));
}

std::optional<Ruvane::Rect> ControlDeviceWindowController::ownScreenArea() const {
    const QScreen* own = window() ? window()->screen() : nullptr;
    if (!own)
        return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    return toRect(fromQtGeometry(QRectF(own->availableGeometry()), primary ? primary->geometry().height() : 0));
}

// Fits a windowed frame to the screen the window is on now, given both that screen's area and the
// one recorded in windowedScreenArea_ on entering full screen. With no screen to measure against,
// the frame comes back unchanged.
Ruvane::Rect ControlDeviceWindowController::windowedFrameOnOwnScreen(const Ruvane::Rect& frame) const {
    const auto area = ownScreenArea();
    if (!area)
        return frame;
    const Ruvane::Size minimum{double(window()->minimumWidth()), double(window()->minimumHeight())};
    return ControlWindowGeometry::windowedFrameAfterFullScreen(frame, windowedScreenArea_, *area, minimum);
}

void ControlDeviceWindowController::setRemoteFrameSize(Ruvane::Size fit, bool isFirstDisplay, bool ignoreScroller) {
    const std::string type = std::to_string(int(windowInitFitResult_.type));
    // setWindowInitLocation has already applied the recommended frame; sizing the window to its
    // first picture would undo it.
    if (isFirstDisplay && windowInitFitResult_.type == WindowInitLocationResultType::useRecommend) {
        Log::info("setRemoteFrameSize 第一次启动，成功了-类型：" + type);
        return;
    }
    if (isFirstDisplay)
        Log::info("setRemoteFrameSize 第一次启动，但使用推荐失败了-类型：" + type);
    else
        Log::debug("setRemoteFrameSize 不是第一次-类型：" + type);
    setRemoteFrameSizeBase(fit, isFirstDisplay, ignoreScroller);
}

// Grows or shrinks the window around its centre to suit a picture of size `fit`, then leaves
// setWindowFrame to keep the result on screen. Does nothing in full screen or before the page
// exists.
void ControlDeviceWindowController::setRemoteFrameSizeBase(Ruvane::Size fit, bool isFirstDisplay, bool ignoreScroller) {
    Log::info("设置窗口大小-要求大小:" + text(fit) + "-是否第一次显示:" + (isFirstDisplay ? "true" : "false") +
              "-是否忽略滑条:" + (ignoreScroller ? "true" : "false"));
    const int renderMode = connectManager_ ? int(connectManager_->customVideoConfig.renderMode) : 0;
    // In modes other than 1 only a call marked as the first display may resize the window.
    if (renderMode != 1 && !isFirstDisplay)
        return;
    if (isFullScreen || !window() || !page_ || !window()->screen())
        return;
    const Ruvane::Size scroller = ignoreScroller ? Ruvane::Size{} : page_->scrollerAllowance();
    const auto screen = screenFrame(window()->screen());
    const Ruvane::Rect old = windowFrame();
    Log::info("设置窗口大小-屏幕大小:" + text(toRect(*screen)) + "-窗口大小:" + text(old) +
              "-滑条大小:" + text(scroller.width) + "," + text(scroller.height));
    const auto frame =
        ControlWindowGeometry::windowFrameForPicture(old, fit, scroller, {screen->width, screen->height});
    // No frame from the rule means the window stays as it is.
    if (!frame)
        return;
    Log::info("设置窗口大小-初步大小:" +
              text(Ruvane::Size{fit.width + scroller.width,
                                fit.height + scroller.height + ControlWindowGeometry::kTitleBarHeight}));
    Log::info("设置窗口大小-新计算的窗口，相对原来窗口差值dx:" + text(old.width - frame->width) +
              "-dy:" + text(old.height - frame->height));
    // Half of each difference goes to the origin, which keeps the centre: x 100 and width 1000
    // shrunk to width 800 gives x 200, with the centre still at 600.
    Log::info("设置窗口大小-新旧换算出来的大小:" +
              text(Ruvane::Rect(old.x + (old.width - frame->width) / 2, old.y + (old.height - frame->height) / 2,
                                frame->width, frame->height)));
    Log::info("设置窗口大小-最后结果（除去无限大的处理）:" + text(*frame));
    setWindowFrame(*frame);
}

// Reshapes the window to the ratio of a newly chosen resolution, starting from the picture size
// last computed in remoteFrameRect. Full screen and mode 1 leave the window alone.
void ControlDeviceWindowController::calWindowsWhenChooseResolution(Ruvane::Size resolution) {
    if (!page_ || !window())
        return;
    ControlWindowGeometry::ResolutionInput input;
    input.picture = remoteFrameRect.size();
    input.resolution = resolution;
    input.fullScreen = isFullScreen;
    input.renderMode = connectManager_ ? int(connectManager_->customVideoConfig.renderMode) : 0;
    input.minimumWindow = {double(window()->minimumWidth()), double(window()->minimumHeight())};
    if (input.fullScreen || input.renderMode == 1)
        return;
    const double scale = window()->devicePixelRatioF();
    Log::info("控制页-选择分辨率算窗口大小-画面大小:" + text(input.picture) + "-窗口大小:" + text(windowFrame()) +
              "-分辨率:" + text(resolution) + "-缩放比:" + text(scale) +
              "-换算后大小:" + text(Ruvane::Size{resolution.width / scale, resolution.height / scale}));
    const double contentRatio = input.picture.width / input.picture.height;
    const double resolutionRatio = resolution.width / resolution.height;
    Log::info("控制页-选择分辨率算窗口大小-内容比:" + text(contentRatio) + "-分辨率比:" + text(resolutionRatio));
    const auto size = ControlWindowGeometry::pictureSizeForResolution(input);
    if (!size) {
        if (std::abs(contentRatio - resolutionRatio) < ControlWindowGeometry::kSameRatioTolerance)
            Log::info("控制页-选择分辨率算窗口大小-差距不大，不处理");
        return;
    }
    const std::string branch = contentRatio > resolutionRatio ? "控制页-选择分辨率算窗口大小-内容比例大于分辨率比-"
                                                              : "控制页-选择分辨率算窗口大小-内容比例少于分辨率比-";
    // Worked out for the log; the size applied is the rule's. The side that still fits is kept: a
    // 1600 × 900 picture with a 1024 × 768 resolution gives 1200 × 900, while an 800 × 600 picture
    // with 1920 × 1080 gives 800 × 450.
    const Ruvane::Size first = contentRatio > resolutionRatio
                                   ? Ruvane::Size{resolutionRatio * input.picture.height, input.picture.height}
                                   : Ruvane::Size{input.picture.width, input.picture.width / resolutionRatio};
    Log::info(branch + "初步结果:" + text(first.width) + "," + text(first.height));
    Log::info(branch + "最后结果:" + text(*size));
    // Passed as a first display although it is not one: mode 1 has already returned above, and the
    // base function would drop any other mode without that flag. The second flag leaves out the
    // scroll bar allowance.
    setRemoteFrameSizeBase(*size, true, true);
    calRemoteFrameSize(true);
}

// Recomputes remoteFrameRect from the window's present frame. Windowed, the picture is moved at
// once; in full screen that needs `forceSet`, and a caller passing false calls holdRemoteFrame
// itself when it wants the picture moved.
void ControlDeviceWindowController::calRemoteFrameSize(bool forceSet) {
    ControlWindowGeometry::RemoteFrameInput input;
    input.window = windowFrame();
    input.fullScreen = isFullScreen;
    if (isFullScreen && window() && window()->screen())
        input.screen = UIAdaptorQt::screenFacts(window()->screen());
    input.renderMode = connectManager_ ? int(connectManager_->customVideoConfig.renderMode) : 0;
    if (input.renderMode == 1 && page_) {
        // The bars the scroll view will show once it has the area this frame gives it.
        ControlWindowGeometry::RemoteFrameInput whole = input;
        // The allowance depends on the area and the area on the allowance, so the rule runs twice:
        // first as mode 0 to get the whole area, then in mode 1 with the bars that area calls for.
        whole.renderMode = 0;
        input.scroller = page_->scrollerAllowance(ControlWindowGeometry::remoteFrameRect(whole).size());
    }
    remoteFrameRect = ControlWindowGeometry::remoteFrameRect(input);
    logRemoteFrameSteps(input);
    if (input.renderMode == 1 && page_)
        page_->updateScrollControlEventView(input.scroller);
    Log::info("计算画面大小-最后结果:" + text(remoteFrameRect));
    if (isFullScreen && !forceSet)
        return;
    holdRemoteFrame();
}

void ControlDeviceWindowController::logRemoteFrameSteps(const ControlWindowGeometry::RemoteFrameInput& input) const {
    // The rule answers only the result: the steps are read back from it.
    Ruvane::Size base = input.window.size();
    if (input.fullScreen && input.screen) {
        // Adding the origin back to the size gives the far corner of the picture, taken as the
        // extent it was laid out in. In mode 1 the scroller's width is added as well, its height
        // is not.
        base = {remoteFrameRect.width + remoteFrameRect.x, remoteFrameRect.height + remoteFrameRect.y};
        if (input.renderMode == 1)
            base = {base.width + input.scroller.width, base.height};
        const auto frame = screenFrame(window() ? window()->screen() : nullptr);
        // Whatever height the picture's extent leaves of the screen is logged as the menu: 1080
        // less 1055 gives 25.
        const double menu = input.screen->frame.height - base.height;
        Log::info("计算画面大小-基础信息-screen:" + text(frame ? toRect(*frame) : Ruvane::Rect()) +
                  ",top:" + text(input.screen->safeAreaTopInset) +
                  ",menuIsVisible:" + (input.screen->menuBarVisible ? "true" : "false") + ",menu:" + text(menu));
    }
    Log::info("计算画面大小-期望窗体:" + text(Ruvane::Rect(input.window.x, input.window.y, base.width, base.height)));
    // The strip is taken off only in a window; in full screen it is hidden and the picture has the
    // whole height.
    const double height = input.fullScreen ? base.height : base.height - ControlWindowGeometry::kTitleBarHeight;
    Log::info("计算画面大小-微调期望窗体位置与高度后:" +
              text(Ruvane::Rect(input.window.x, input.window.y, base.width, height)));
    if (input.renderMode != 1)
        return;
    if (page_)
        Log::info("计算画面大小-原始大小下拿到滑条宽高:" + text(input.scroller.width) + "-" +
                  text(input.scroller.height));
    Log::info("计算画面大小-原始大小下去除滑条大小后:" + text(remoteFrameRect));
}

// Moves the picture's view to remoteFrameRect, turning the bottom-left origin into Qt's top-left
// one: in a window 800 high, a picture at y 0 with height 760 gets top 40.
void ControlDeviceWindowController::holdRemoteFrame() {
    QWidget* remote = remoteFrameViewController_ ? remoteFrameViewController_->view() : nullptr;
    if (!remote || !remote->parentWidget() || !window())
        return;
    // The rectangle counts y up from the page's bottom edge; the page fills the window, whose size is already
    // the new one while the page's layout has yet to follow.
    const int top = int(window()->height() - remoteFrameRect.y - remoteFrameRect.height);
    // The controller's eventFilter builds this same rectangle, with the same cuts to int, to
    // notice when something else has moved the view. The two must change together, or the view's
    // own correct geometry would count as wrong there.
    remote->setGeometry(int(remoteFrameRect.x), top, int(remoteFrameRect.width), int(remoteFrameRect.height));
}
