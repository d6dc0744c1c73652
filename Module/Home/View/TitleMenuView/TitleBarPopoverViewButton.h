#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Room/HomeConnectionState.h"

#include <QString>
#include <functional>

class RotatingImageView;

// The title bar's connection button: the state's icon, spinning while connecting, on a rounded background that
// follows the pointer. It only reports; the owner decides what a press or a hover does.
class TitleBarPopoverViewButton : public BaseView {
public:
    // One turn every two seconds, clockwise.
    static constexpr double kRotationDuration = 2.0;

    explicit TitleBarPopoverViewButton(QWidget* parent = nullptr);
    ~TitleBarPopoverViewButton() override;

    std::function<void(bool)> isInView;
    std::function<void()> didTouch;

    [[nodiscard]] BaseView* background() const { return background_; }
    [[nodiscard]] RotatingImageView* image() const { return image_; }
    // The asset name of the icon shown.
    [[nodiscard]] const QString& imageName() const { return imageName_; }
    [[nodiscard]] bool isRotating() const;

    virtual void update(HomeConnectionState state);
    virtual void startRotation();
    virtual void stopRotation();
    void setImageName(const QString& name);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BaseView* background_;
    RotatingImageView* image_;
    QString imageName_;
};
