#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/FileTransfer/View/FileTransferSentType.h"

#include <QColor>
#include <QString>
#include <functional>

class CustomLabel;
namespace Ruvane {
class ImageView;
}

// A pane's send button: the word for sending and an arrow toward the other pane. It acts on the press, not
// the release; while disabled it swallows the pointer and runs nothing.
class FileTransferSentButton final : public BaseView, public AccessibleControl {
public:
    struct SentButtonColorSet {
        QColor textColor;
        QColor backgroundColor;
    };

    explicit FileTransferSentButton(FileTransferSentType sentType, QWidget* parent = nullptr);

    std::function<void()> action;

    [[nodiscard]] FileTransferSentType sentType() const { return sentType_; }
    [[nodiscard]] bool isEnable() const { return isEnable_; }
    [[nodiscard]] bool isControlEnabled() const override { return isEnable_; }
    void updateState(bool enabled);

    [[nodiscard]] const SentButtonColorSet& normalColorSet() const { return normalColorSet_; }
    [[nodiscard]] const SentButtonColorSet& pressedColorSet() const { return pressedColorSet_; }
    [[nodiscard]] const SentButtonColorSet& disabledColorSet() const { return disabledColorSet_; }
    [[nodiscard]] BaseView* disableBGView() const { return disableBGView_; }
    [[nodiscard]] CustomLabel* sentLabel() const { return sentLabel_; }
    [[nodiscard]] Ruvane::ImageView* arrowImage() const { return arrowImage_; }
    // The asset the arrow shows now.
    [[nodiscard]] const QString& arrowImageName() const { return arrowImageName_; }

    void layoutSubviews() override;
    [[nodiscard]] QSize sizeHint() const override { return {62, 22}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Reached by Tab while enabled; Space or Return sends as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setupViews();
    void apply(const SentButtonColorSet& colors);
    void showArrow(bool enabled);

    FileTransferSentType sentType_;
    bool isEnable_ = false;
    const QColor pressBgColor_;
    const QColor normalBGColor_;
    const QColor disableBGColor_;
    const SentButtonColorSet normalColorSet_;
    const SentButtonColorSet pressedColorSet_;
    const SentButtonColorSet disabledColorSet_;
    BaseView* disableBGView_ = nullptr;
    CustomLabel* sentLabel_ = nullptr;
    Ruvane::ImageView* arrowImage_ = nullptr;
    QString arrowImageName_;
};
