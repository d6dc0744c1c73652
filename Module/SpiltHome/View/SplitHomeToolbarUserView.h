#pragma once

#include "Common/UI/BaseView.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"

#include <QString>
#include <functional>

class QLabel;

// A stand-alone account button: the account icon in a small holder near the leading edge, with rest, hover and
// pressed looks and no background or disabled state. It reports every pointer action through its closure.
class SplitHomeToolbarUserView final : public BaseView {
public:
    using MouseCallBack = std::function<void(SpiltHomeToolbarType, MouseAction, SplitHomeToolbarUserView&)>;

    static constexpr int kLeading = 12;
    static constexpr int kHolderWidth = 22;
    static constexpr int kHolderHeight = 28;
    static constexpr int kImageSide = 22;

    explicit SplitHomeToolbarUserView(QWidget* parent = nullptr);

    SpiltHomeToolbarType type = SpiltHomeToolbarType::spiltHomeShowUserInfo;
    MouseCallBack mouseCallBack;

    void applyLook(MouseAction action);
    [[nodiscard]] const QString& iconName() const { return iconName_; }
    [[nodiscard]] QWidget* iamgeView() const { return holder_; }
    [[nodiscard]] QLabel* iamge() const { return image_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void layoutSubviews() override;

private:
    void report(MouseAction action);

    QWidget* holder_;
    QLabel* image_;
    QString iconName_;
    // Where the last release happened, for the look after it.
    bool releasedInside_ = false;
};
