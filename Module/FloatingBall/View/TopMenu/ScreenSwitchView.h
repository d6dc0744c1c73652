#pragma once

#include "Common/UI/BaseView.h"

#include <QColor>
#include <functional>

class QLabel;
namespace Ruvane {
class ImageView;
}

// The top menu's screen-switch button: an icon, a short bar with its left half marked, and a title. A click that
// ends inside it sends its action; pressing, hovering and leaving change its colours.
class ScreenSwitchView final : public BaseView {
public:
    explicit ScreenSwitchView(QWidget* parent = nullptr);

    int index = 0;
    // The target's action; nothing is sent without one.
    std::function<void(ScreenSwitchView*)> action;

    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    [[nodiscard]] QColor titleColor() const { return titleColor_; }
    [[nodiscard]] QColor markColor() const { return markColor_; }
    [[nodiscard]] std::optional<QColor> backgroundColor() const { return background_; }
    [[nodiscard]] QRect markGeometry() const;
    [[nodiscard]] QRect trackGeometry() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSwitch();
    void paintColours(std::optional<QColor> background, const QColor& title, const QColor& mark);

    Ruvane::ImageView* iconView_;
    QLabel* titleLabel_;
    BaseView* track_;
    BaseView* indexView_;
    bool highlighted_ = false;
    std::optional<QColor> background_;
    QColor titleColor_;
    QColor markColor_;
};
