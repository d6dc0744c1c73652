/*
 * Scrolls the table by itself while a drag rests near its top or bottom edge. Each drag move
 * cancels the running timer, measures the pointer against the visible part and, inside a zone,
 * starts a new repeating timer with a fixed direction. Each tick then reads the geometry again and
 * moves the list one step, until it reaches an end or the table can no longer give a geometry. The
 * two halves share scrollTimer_ and currentScrollSpeed_.
 */
#include "Common/Log/Log.h"
#include "Module/ManageApp/ViewModel/ManageAppDragMaths.h"
#include "Module/ManageApp/ViewModel/ManageAppViewModel.h"

#include <array>
#include <charconv>

namespace {

// Shortest form that reads back the same, always with a decimal part: 100 prints as 100.0.
std::string decimal(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc())
        return "0.0";
    std::string text(buffer.data(), end);
    // An exponent form already reads as a decimal, and the n leaves inf and nan without a suffix.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

std::string truth(bool value) {
    return value ? "true" : "false";
}

} // namespace

void ManageAppViewModel::handleCustomAutoScroll(double locationY) {
    const auto geometry = tableView ? tableView->scrollGeometry() : std::nullopt;
    // A timer already running is left alone here; its next tick finds no geometry either and stops
    // it.
    if (!geometry)
        return;
    if (scrollTimer_)
        scrollTimer_->invalidate();
    scrollTimer_.reset();
    const double currentY = geometry->currentY;
    const double maxY = ManageAppDragMaths::maxScrollY(geometry->documentHeight, geometry->scrollViewHeight);
    const bool isAtTop = currentY <= 0;
    const bool isAtBottom = currentY >= maxY;
    Log::debug("[ManageApp] 拖拽位置分析: locationY=" + decimal(locationY) + ", visibleHeight=" +
               decimal(geometry->visibleHeight) + ", autoScrollMargin=" + decimal(autoScrollMargin));
    Log::debug("[ManageApp] 滚动状态: currentY=" + decimal(currentY) + ", maxY=" + decimal(maxY) +
               ", isAtTop=" + truth(isAtTop) + ", isAtBottom=" + truth(isAtBottom));
    // From table coordinates to an offset in the visible part. With visibleY 200, visibleHeight
    // 400 and margin 100, a locationY of 570 gives position 370, 30 points from the bottom, hence
    // speed 5.41 and about 27 points per tick.
    const double position = locationY - geometry->visibleY;
    const auto scroll =
        ManageAppDragMaths::autoScroll(position, geometry->visibleHeight, currentY, maxY, autoScrollMargin);
    if (!scroll) {
        if (isAtTop || isAtBottom)
            Log::debug("[ManageApp] 🚫 已到达滚动边界，不启动自动滚动。isAtTop: " + truth(isAtTop) +
                       ", isAtBottom: " + truth(isAtBottom));
        else
            Log::debug("[ManageApp] ⏸️ 拖拽位置不在自动滚动区域内，可见区域内位置Y: " +
                       decimal(position) + "，触发区域: 0-" + decimal(autoScrollMargin) + " 或 " +
                       decimal(geometry->visibleHeight - autoScrollMargin) + "-" + decimal(geometry->visibleHeight));
        // The timer is already gone by now; this also sets the speed back to 0.
        stopAutoScroll();
        return;
    }
    if (scroll->direction < 0)
        Log::debug("[ManageApp] ✅ 拖拽触发向上自动滚动，距离可见区域顶部: " + decimal(position) +
                   "px，当前滚动位置: " + decimal(currentY) + "，滚动方向: " + std::to_string(scroll->direction));
    else
        Log::debug("[ManageApp] ✅ 拖拽触发向下滚动，距离可见区域底部: " + decimal(scroll->distance) +
                   "px，当前滚动位置: " + decimal(currentY) + "，最大滚动位置: " + decimal(maxY) +
                   "，滚动方向: " + std::to_string(scroll->direction));
    currentScrollSpeed_ = scroll->speed;
    Log::debug("[ManageApp] 🏃♂️ 启动自动滚动定时器，速度倍数: " + decimal(currentScrollSpeed_));
    // The model owns the timer, so a strong pointer in its closure would keep both alive for good.
    // weak_from_this needs the model to be held by a shared_ptr; otherwise the lock fails and the
    // ticks do nothing.
    std::weak_ptr<ManageAppViewModel> weak = weak_from_this();
    const int direction = scroll->direction;
    scrollTimer_ = Timer::scheduled(kScrollInterval, true, [weak, direction] {
        if (auto self = weak.lock())
            self->performAutoScroll(direction);
    });
}

void ManageAppViewModel::performAutoScroll(int direction) {
    const auto geometry = tableView ? tableView->scrollGeometry() : std::nullopt;
    if (!geometry) {
        stopAutoScroll();
        return;
    }
    const double currentY = geometry->currentY;
    // Worked out anew on each tick, since the document's height can change while the timer runs.
    const double maxY = ManageAppDragMaths::maxScrollY(geometry->documentHeight, geometry->scrollViewHeight);
    const auto step = ManageAppDragMaths::scrollStep(direction, currentScrollSpeed_, currentY, maxY);
    using Kind = ManageAppDragMaths::ScrollStep::Kind;
    if (step.kind == Kind::atBoundary) {
        Log::debug("[ManageApp] 已到达滚动边界，停止自动滚动。当前位置: " + decimal(currentY) +
                   ", 最大位置: " + decimal(maxY) + ", 方向: " + std::to_string(direction));
        stopAutoScroll();
        return;
    }
    Log::debug("[ManageApp] 自动滚动执行: direction=" + std::to_string(direction) + ", currentY=" + decimal(currentY) +
               ", newY=" + decimal(step.newY) + ", actualScrollAmount=" + decimal(step.amount));
    // Reached when the clamp leaves 0.1 points or less to go, for example at currentY 599.95 with
    // maxY 600; without this the timer would keep ticking for moves nobody sees.
    if (step.kind == Kind::unchanged) {
        Log::debug("[ManageApp] 滚动位置无变化，停止自动滚动");
        stopAutoScroll();
        return;
    }
    tableView->scrollToY(step.newY);
}
