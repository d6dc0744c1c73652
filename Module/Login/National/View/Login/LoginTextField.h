#pragma once

#include "Common/UI/CommonTextFiled.h"
#include "Module/Login/National/View/Login/LoginTextFieldCell.h"

#include <memory>

class LoginTextFieldDelegate;

// The borderless text field of the sign-in forms: clear background, the sign-in caret colour, and every user edit
// reported to its delegate. Its text sits in the frame its cell gives.
class LoginTextField : public CommonTextFiled {
public:
    explicit LoginTextField(QWidget* parent = nullptr, std::unique_ptr<LoginTextFieldCell> cell = {});

    // Not owned; cleared by nobody, so it must outlive the field (the field view owning the field is one).
    LoginTextFieldDelegate* loginTextFieldDelegate = nullptr;

    [[nodiscard]] const LoginTextFieldCell& cell() const { return *cell_; }
    // The text area the cell gives for the field's current size.
    [[nodiscard]] QRect textFrame() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void textDidBeginEditing() override;
    void textDidEndEditing() override;

private:
    void applyCell();
    void setClearBackground();

    std::unique_ptr<LoginTextFieldCell> cell_;
};
