#pragma once

#include "Common/UI/BaseView.h"
#include "Platform/InputSource.h"

#include <optional>

class QLineEdit;
namespace Ruvane {
class MacButton;
}

// The password field of the unlock sheets, 228 × 24: a secure field and a plain one, exactly one of them visible and
// holding the password, and an eye button at the right end that switches between them. The text stays clear of
// the eye button. While it is shown in a window the keyboard types with the plain ABC layout, when the desktop
// offers it; the source in use before comes back when the field leaves.
class UnlockPasswordInputView final : public BaseView {
public:
    static constexpr int kWidth = 228;
    static constexpr int kHeight = 24;
    // The text runs from x 4 to x 194; the eye button starts there.
    static constexpr int kTextLeft = 4;
    static constexpr int kTextRight = 194;

    explicit UnlockPasswordInputView(QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* normalTextFiled() const { return normalTextFiled_; }
    [[nodiscard]] QLineEdit* secureTextFiled() const { return secureTextFiled_; }
    [[nodiscard]] Ruvane::MacButton* eyeButton() const { return eyeButton_; }
    [[nodiscard]] bool isUseSecure() const { return isUseSecure_; }
    // The visible field's text.
    [[nodiscard]] QString password() const;

    void changeStackTex();
    [[nodiscard]] QSize sizeHint() const override { return {kWidth, kHeight}; }
    ~UnlockPasswordInputView() override;

    // The layout a password is typed with.
    static constexpr char kABCInputSource[] = "com.apple.keylayout.ABC";

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void textDidChange(QLineEdit* field);
    void selectABCInputSource();
    void restoreInputSource();

    bool inWindow_ = false;
    std::optional<InputSource::Source> previousInputSource_;

    QLineEdit* normalTextFiled_;
    QLineEdit* secureTextFiled_;
    Ruvane::MacButton* eyeButton_;
    bool isUseSecure_ = false;
};
