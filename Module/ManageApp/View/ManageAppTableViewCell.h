#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"

#include <QString>
#include <functional>
#include <memory>

class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// One row of the pinned-application manager: a card with the drag handle, the icon, the name and a remove button.
// Pressing the row marks its item pressed until the pointer leaves or the table resets it.
class ManageAppTableViewCell final : public BaseView {
public:
    static constexpr int kHeight = 64;
    static constexpr int kIconSide = 32;

    explicit ManageAppTableViewCell(QWidget* parent = nullptr);

    std::shared_ptr<ApplicationItemModel> appModel;
    std::function<void(ManageAppTableViewCell&)> removeCallBack;

    [[nodiscard]] BaseView* contentView() const { return contentView_; }
    [[nodiscard]] Ruvane::ImageView* dragIcon() const { return dragIcon_; }
    [[nodiscard]] Ruvane::MacButton* removeButton() const { return removeButton_; }
    [[nodiscard]] Ruvane::ImageView* appImageView() const { return appImageView_; }
    [[nodiscard]] MyLabel* appNameLabel() const { return appNameLabel_; }
    // The asset the icon shows; empty while it shows a loaded picture or nothing yet.
    [[nodiscard]] const QString& iconAssetName() const { return iconAssetName_; }

    void updateContent();
    void clickRemoveButton();
    // A view of the given size to render as the drag image of the row; the caller owns it.
    [[nodiscard]] std::unique_ptr<QWidget> dragPreview(int width, int height) const;

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showAsset(const QString& name);
    void paintCard(const char* colorName);

    BaseView* contentView_ = nullptr;
    Ruvane::ImageView* dragIcon_ = nullptr;
    Ruvane::MacButton* removeButton_ = nullptr;
    Ruvane::ImageView* appImageView_ = nullptr;
    MyLabel* appNameLabel_ = nullptr;
    QString iconAssetName_;
};
