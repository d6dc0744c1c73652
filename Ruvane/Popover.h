#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace Ruvane {

class ViewController;

// Which side of the anchor rectangle a popover opens on, as seen on screen.
enum class PopoverEdge { minX, below, maxX, above };

// A small floating panel shown next to a rectangle of a view, holding one view controller. A transient popover
// closes when the user clicks outside it. It draws the platform's popover chrome around its content: a bordered,
// rounded bubble with an arrow pointing at the rectangle.
class Popover : public QWidget {
public:
    static constexpr int kArrowHeight = 8;
    static constexpr int kArrowWidth = 16;
    static constexpr double kChromeRadius = 8;
    // The bubble's border runs around the content, not under it.
    static constexpr int kBorder = 1;

    enum class Behavior { applicationDefined, transient, semitransient };

    Popover();
    ~Popover() override;

    [[nodiscard]] const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    void setContentViewController(std::shared_ptr<ViewController> controller);
    [[nodiscard]] QSize contentSize() const { return contentSize_; }
    void setContentSize(QSize size);
    Behavior behavior = Behavior::transient;
    [[nodiscard]] bool isShown() const { return isVisible(); }

    void show(const QRect& rect, QWidget* view, PopoverEdge edge);
    // A tip that leaves the keys with the window it points from: it shows without taking the keyboard, a click
    // outside it closes it only while it is transient, Escape in that window closes it, and it goes along with its
    // anchor (moved with its window, put away while the anchor is hidden).
    void setLeavesKeys(bool leaves);
    // Asks shouldClose first; a popover that may not close stays.
    void performClose();
    // Closes without asking.
    void closePopover();

    // The popover's own rectangle on screen for an anchor rectangle on screen.
    [[nodiscard]] static QRect placement(const QRect& anchor, QSize size, PopoverEdge edge);
    // The same, moved along its side of the anchor as far as it takes to lie within the screen's area.
    [[nodiscard]] static QRect placement(const QRect& anchor, QSize size, PopoverEdge edge, const QRect& screen);

    std::function<void()> willShow;
    std::function<void()> didShow;
    std::function<bool()> shouldClose;
    std::function<void()> willClose;
    std::function<void()> didClose;

    // Where the content lies in the popover when it opens on `edge`: the arrow takes the side facing the anchor.
    [[nodiscard]] static QRect contentRect(QSize content, PopoverEdge edge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Border;

    [[nodiscard]] QPainterPath chrome() const;

    std::shared_ptr<ViewController> content_;
    QSize contentSize_;
    bool forced_ = false;
    bool leavesKeys_ = false;
    QPointer<QWidget> anchor_;
    QRect anchorRect_;
    PopoverEdge edge_ = PopoverEdge::below;
    // Where the arrow's tip sits along the side facing the anchor, in the popover's own coordinates.
    std::optional<int> arrowAt_;
    Border* border_;
};

} // namespace Ruvane
