#pragma once

#include "Module/Login/National/View/Login/LoginTextField.h"

namespace Ruvane {
class ImageView;
}

// The region picker's search field: a search icon on the left, and a look that follows the focus.
class RegionSearchTextField final : public LoginTextField {
public:
    explicit RegionSearchTextField(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::ImageView* searchImage() const { return searchImage_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void textDidEndEditing() override;

private:
    void setLook(const QColor& text, const QColor& background, const char* icon);

    Ruvane::ImageView* searchImage_ = nullptr;
};
