#pragma once

#include "Common/UI/BaseView.h"

#include <QString>

class MainButton;
class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The state while this computer waits to be reached: a picture and a line on the left, this computer's code and
// password (placeholders) with show, refresh and copy buttons on the right.
class SharingView final : public BaseView {
public:
    explicit SharingView(QWidget* parent = nullptr);

    QString trueCode = QStringLiteral("5203718");
    QString hideCode = QStringLiteral("*******");

    [[nodiscard]] MyLabel* stateLabel() const { return stateLabel_; }
    [[nodiscard]] MyLabel* shareIdLabel() const { return shareIdLabel_; }
    [[nodiscard]] MyLabel* codeLabel() const { return codeLabel_; }
    [[nodiscard]] Ruvane::MacButton* showCodeButton() const { return showCodeButton_; }
    [[nodiscard]] Ruvane::MacButton* refreshButton() const { return refreshButton_; }
    [[nodiscard]] MainButton* copyButton() const { return copyButton_; }

    void clickShowCodeButton();
    // Nothing to copy yet: the code shown is a placeholder.
    void clickCopyButton() {}

protected:
    void layoutSubviews() override;

private:
    QWidget* lineView_ = nullptr;
    Ruvane::ImageView* connectImage_ = nullptr;
    MyLabel* stateLabel_ = nullptr;
    MyLabel* shareIdTitleLabel_ = nullptr;
    MyLabel* shareIdLabel_ = nullptr;
    MyLabel* codeTitleLabel_ = nullptr;
    MyLabel* codeLabel_ = nullptr;
    Ruvane::MacButton* showCodeButton_ = nullptr;
    Ruvane::MacButton* refreshButton_ = nullptr;
    MainButton* copyButton_ = nullptr;
};
