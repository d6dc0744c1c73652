#pragma once

#include "Common/UI/BaseView.h"

class ApplicationListProtocol;
class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The single row shown while a search finds nothing: a picture, the tip text and the go-to-desktop button.
class ApplictaionSearchEmptyCell final : public BaseView {
public:
    static constexpr int kHeight = 302;

    explicit ApplictaionSearchEmptyCell(QWidget* parent = nullptr);

    ApplicationListProtocol* delegate = nullptr;

    void goToDestop();

    [[nodiscard]] MyLabel* topTirpsText() const { return topTirpsText_; }
    [[nodiscard]] Ruvane::MacButton* goToDestopText() const { return goToDestopText_; }
    [[nodiscard]] Ruvane::ImageView* emptyIcon() const { return emptyIcon_; }

    void layoutSubviews() override;

private:
    void setupViews();

    MyLabel* topTirpsText_ = nullptr;
    Ruvane::MacButton* goToDestopText_ = nullptr;
    Ruvane::ImageView* emptyIcon_ = nullptr;
};
