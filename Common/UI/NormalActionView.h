#pragma once

#include "Common/UI/ControlDeviceTitleBarActionType.h"
#include "Ruvane/View.h"

#include <QColor>
#include <QPixmap>
#include <functional>
#include <memory>
#include <optional>

class CustomLabel;
class HoverTracking;
namespace Ruvane {
class ImageView;
}

enum class NormalActionViewContentState { backgroudColor, image, text };
enum class MouseAction { exited, entered, down, up };

// What a NormalActionView shows and whom it tells about the mouse.
class NormalActionConfig {
public:
    NormalActionViewContentState contentType = NormalActionViewContentState::backgroudColor;
    std::optional<QColor> normalBackgroudColor, hoverBackgroudColor, clickBackgroudColor;
    std::optional<QPixmap> normalImage, hoverImage, clickImage;
    std::optional<QString> textString;
    std::optional<QColor> normalTextColor, hoverTextColor, clickTextColor;
    std::function<void(MouseAction)> mouseCallBack;
};

// A view that shows a colour, an image or a text, switches it between a normal, a hover and a pressed look, and
// reports every mouse phase it handles. Its `action` decides whether it handles the mouse at all.
class NormalActionView : public Ruvane::View {
public:
    enum class Look { normal, hover, click };

    // An empty view: no subviews, no configuration.
    NormalActionView();
    explicit NormalActionView(std::shared_ptr<NormalActionConfig> config);

    std::shared_ptr<NormalActionConfig> config;
    ControlDeviceTitleBarActionType action = ControlDeviceTitleBarActionType::canCallSelfAll;

    [[nodiscard]] Ruvane::View* backgroud() const { return backgroud_; }
    [[nodiscard]] Ruvane::ImageView* iamge() const { return iamge_; }
    [[nodiscard]] CustomLabel* text() const { return text_; }

    void applyLook(Look look);
    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateContent();
    [[nodiscard]] QWidget* shownSubview() const;
    // Runs the callback, then answers whether the configuration is still there to take the look.
    bool report(MouseAction phase);

    Ruvane::View* backgroud_ = nullptr;
    Ruvane::ImageView* iamge_ = nullptr;
    CustomLabel* text_ = nullptr;
    HoverTracking* hover_ = nullptr;
};
