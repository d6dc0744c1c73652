#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
namespace Ruvane {
class ViewController;
}

enum class CommonPopupType { useCustom = 0, useDialog = 1 };
enum class CommonPopupPresentAnimationType { defalut = 0, alpha = 1 };
enum class CommonPopupFixType { bottom = 0, top = 1 };
enum class CommonPopupInputActionType { unknow = 0, cancel = 1, confrim = 2 };

// One button of a dialog body. The closure is read when the button is clicked, so it may be set after showing.
class CommonPopupInputAction {
public:
    CommonPopupInputActionType actionType = CommonPopupInputActionType::unknow;
    // None gives the yes text for a confirm button and the no text for a cancel button.
    std::optional<QString> actionTitle;
    std::function<void()> action;
};

// What a caller fills in to get a pop-up from CommonPopup: which body, how it animates, where it sits, what it
// holds and what its buttons do. The pop-up holds it while it shows; the bodies only look at it.
class CommonPopupInput {
public:
    CommonPopupType type = CommonPopupType::useCustom;
    CommonPopupPresentAnimationType animationType = CommonPopupPresentAnimationType::defalut;
    // Lets the custom view draw past the container's rounded corners.
    bool isNeedExtendOutside = false;
    // A transparent button behind the container runs backgroundCloseAction; the pop-up does not close by itself.
    bool needBackgroundClose = false;
    bool removeCorner = false;
    std::function<void()> backgroundCloseAction;
    CommonPopupFixType fixType = CommonPopupFixType::bottom;
    // x from the body's left edge, y up from its bottom edge; none centres the container.
    std::optional<QPointF> fixPoint;
    double horizontalInset = 0;
    double topInset = 0;
    double botomInset = 0;
    QPointer<QWidget> customView;
    // Keeps the controller of customView alive as long as the input.
    std::shared_ptr<Ruvane::ViewController> customViewController;
    // Behind the body's container; none gives a nearly transparent backdrop that still catches clicks.
    std::optional<QColor> background;
    QString title;
    std::optional<QString> subTitle;
    std::optional<std::vector<std::shared_ptr<CommonPopupInputAction>>> actionList;
};
