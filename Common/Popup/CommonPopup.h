#pragma once

#include "Common/Popup/CommonPopupContentViewController.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class CommonPopupInput;
class CommonPopupPanel;
namespace Ruvane {
class ViewController;
}

// The kit's general pop-up: a transparent panel laid over the presenting page, holding a custom view or a dialog
// described by a CommonPopupInput. Build the input, create the pop-up, keep it (the page holds the only strong
// reference), set dismissFinishCallBack, show it once and hide it later; the next showing makes a new one.
class CommonPopup : public QObject, public CommonPopupContentViewControllerDelegate {
public:
    explicit CommonPopup(std::shared_ptr<CommonPopupInput> input);
    ~CommonPopup() override;

    std::shared_ptr<CommonPopupInput> input;
    std::function<void()> viewDidAppearCallBack;
    // Runs when the pop-up has closed; owners drop their reference here.
    std::function<void()> dismissFinishCallBack;

    [[nodiscard]] QWidget* containerWindow() const { return containerWindow_; }
    [[nodiscard]] CommonPopupPanel* modalPanel() const { return modalPanel_; }
    [[nodiscard]] const std::shared_ptr<CommonPopupContentViewController>& containerViewVC() const {
        return containerViewVC_;
    }

    virtual void show(Ruvane::ViewController& page);
    // Starts the dismissal animation; dismiss() follows when it ends.
    virtual void hide();
    // The end of every dismissal: the panel leaves the window and closes, then the callback runs.
    void dismiss() override;
    void contentDidAppear() override;

    // Closes the pop-up that holds a view, without a reference to the pop-up.
    static void closeEnclosing(QWidget* view);

    // A dismissFinishCallBack for owners that keep the pop-up in a field: the callback runs inside the pop-up's own
    // dismissal, so the field is let go on the next turn of the main queue, and only while it still holds this
    // pop-up (the owner may have shown a new one meanwhile). `field` answers the owner's field, or null once the
    // owner has gone.
    [[nodiscard]] static std::function<void()>
    releaseWhenDismissed(const std::shared_ptr<CommonPopup>& popup,
                         std::function<std::shared_ptr<CommonPopup>*()> field);

private:
    QPointer<QWidget> containerWindow_;
    QPointer<CommonPopupPanel> modalPanel_;
    std::shared_ptr<CommonPopupContentViewController> containerViewVC_;
};
