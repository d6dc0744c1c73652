#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"

#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class HoverTracking;
namespace Ruvane {
class Animation;
}
class QLabel;
class RedDotView;

// What the pointer did on a toolbar button.
enum class MouseAction { exited = 0, entered = 1, down = 2, up = 3 };

// A toolbar button: an icon over a rounded background that shows the hover and pressed looks, a disabled look,
// and a spinning icon for the reload button. It reports every pointer action to the toolbar.
class SplitHomeToolbarNormalView final : public BaseView, public AccessibleControl {
public:
    using MouseCallBack = std::function<void(SpiltHomeToolbarType, MouseAction, SplitHomeToolbarNormalView&)>;

    explicit SplitHomeToolbarNormalView(QWidget* parent = nullptr);

    // Type, look at rest, layout and tooltip in one go, as the toolbar makes its buttons.
    void setType(SpiltHomeToolbarType type);
    [[nodiscard]] SpiltHomeToolbarType type() const { return type_; }
    void applyLook(MouseAction action);
    void setDisabled(bool disabled);
    [[nodiscard]] bool isDisable() const { return isDisable_; }
    [[nodiscard]] bool isControlEnabled() const override { return !isDisable_; }
    // Two turns of the icon in 1.2 s.
    static constexpr double kRotationDuration = 1.2;
    static constexpr double kRotationDegrees = 720;
    void startRotation();
    [[nodiscard]] double iconRotation() const { return rotation_; }

    [[nodiscard]] QWidget* backgroud() const { return background_; }
    // The unread badge of the message-centre item, made on first use.
    [[nodiscard]] RedDotView& redDot();
    [[nodiscard]] const QString& iconName() const { return iconName_; }
    // How far the button draws beyond its toolbar item: back and forward put a 27-point background behind their
    // 19-point item, centred on it. The toolbar grows the view by this much round the item.
    [[nodiscard]] static QMargins drawingOverflow(SpiltHomeToolbarType type);
    // The toolbar item itself, inside the view.
    [[nodiscard]] QRect itemRect() const;
    // The area that counts as over the button: back and forward count their wider background too.
    [[nodiscard]] QRect trackingRect() const;

    MouseCallBack mouseCallBack;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void layoutSubviews() override;

private:
    void report(MouseAction action);
    // Enters or leaves as the pointer crosses the tracking rectangle.
    void track(bool inside);
    void setIcon(const QString& name);
    void placeRedDot();
    [[nodiscard]] QString baseName() const;

    SpiltHomeToolbarType type_ = SpiltHomeToolbarType::unknow;
    Ruvane::View* background_;
    QLabel* imageView_;
    RedDotView* redDot_ = nullptr;
    QString iconName_;
    bool isDisable_ = false;
    bool inside_ = false;
    HoverTracking* hover_ = nullptr;
    double rotation_ = 0;
    std::shared_ptr<Ruvane::Animation> spin_;
};
