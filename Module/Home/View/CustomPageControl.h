#pragma once

#include "Module/Home/View/CustomPageGeometry.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ruvane {
class Animation;
}

// How a page control looks and behaves.
struct CustomPageConfig {
    int dotCount = 0;
    double dotSpacing = 8;
    double dotSize = 8;
    // Carried along; the control does not read it.
    double activeDotScale = 1;
    bool enable = true;
    QColor inactiveColor;
    QColor activeColor;
};

// A row of page dots: the current page's dot highlighted, a ring over the dot under the pointer, and a click on a
// dot that selects its page and reports it.
class CustomPageControl final : public QWidget {
public:
    CustomPageControl();
    ~CustomPageControl() override;

    [[nodiscard]] int currentPage() const { return currentPage_; }
    // A page outside the built dots is ignored.
    void setCurrentPage(int page);
    [[nodiscard]] const std::optional<CustomPageConfig>& pageConfig() const { return config_; }
    // Hides the control below two dots and rebuilds the dots; the page is kept inside the new row.
    void setPageConfig(std::optional<CustomPageConfig> config);

    // Told the new page after a click selected it.
    std::function<void(int)> scrollToPageBlock;

    [[nodiscard]] int dotCount() const { return int(highlight_.size()); }
    // The value a highlight fades to; what is drawn reaches it over the fade.
    [[nodiscard]] double highlightOpacity(int dot) const;
    [[nodiscard]] std::optional<int> hoveredDot() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] CustomPageGeometry geometry() const;
    [[nodiscard]] bool ignoresPointer() const { return config_ && !config_->enable; }
    void select(const QPointF& point);
    void hover(const QPointF& point);
    void fade(int dot, double to);
    void stopFades();

    std::optional<CustomPageConfig> config_;
    int currentPage_ = 0;
    std::vector<double> highlight_;
    // The highlights as drawn, and the fade under way for each.
    std::vector<double> shown_;
    std::vector<std::shared_ptr<Ruvane::Animation>> fades_;
    std::optional<int> hovered_;
};
