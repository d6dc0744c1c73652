#pragma once

#include "Common/UI/BaseView.h"

#include <QSizeF>
#include <functional>

class HoverTracking;
namespace Ruvane {
class ImageButton;
}

// The three window buttons (close, minimise, zoom) drawn as image buttons in a row, for windows whose title bar is
// hidden. The owner decides what each does; the view only follows the pointer and swaps images.
class StandardWindowButtonView : public BaseView {
public:
    void layoutSubviews() override;
    static constexpr double kGap = 8;
    static constexpr double kButtonSide = 12;

    StandardWindowButtonView();

    [[nodiscard]] bool isInKey() const { return isInKey_; }
    std::function<void()> closeAction;
    std::function<void()> minAction;
    std::function<void()> zoomAction;

    [[nodiscard]] bool disableMinButton() const { return disableMinButton_; }
    void setDisableMinButton(bool disable);
    [[nodiscard]] bool disableZoomButton() const { return disableZoomButton_; }
    void setDisableZoomButton(bool disable);
    // Shown as disabled on hover and exit; the button itself stays usable.
    bool disableCloseButton = false;

    [[nodiscard]] Ruvane::ImageButton* closeButton() const { return closeButton_; }
    [[nodiscard]] Ruvane::ImageButton* miniaturizeButton() const { return miniaturizeButton_; }
    [[nodiscard]] Ruvane::ImageButton* zoomButton() const { return zoomButton_; }

    // The owner's window became key: normal images, whatever the disable flags say.
    void setKeyState();
    // The owner's window resigned key: `isInKey` false and the disabled image on all three buttons.
    void setResignKeyState();
    void clickCloseButton();
    void clickMinButton();
    void clickZoomButton();

    static const char* const kDisabledImage;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyExitLook();

    HoverTracking* hover_;
    bool isInKey_ = true;
    bool disableMinButton_ = false;
    bool disableZoomButton_ = false;
    Ruvane::ImageButton* closeButton_;
    Ruvane::ImageButton* miniaturizeButton_;
    Ruvane::ImageButton* zoomButton_;
};
