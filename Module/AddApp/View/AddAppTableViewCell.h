#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class MyLabel;
namespace Ruvane {
class ImageView;
}

// One application of the add-applications table: a checkbox, the icon and the name on a card that shows the
// pointer over it and a press. A pinned application's row takes no part: it neither lights up nor reacts to a
// click. The table's data source fills it; the row keeps no list state.
class AddAppTableViewCell final : public BaseView {
public:
    static constexpr const char* kDefaultIcon = "home_device_app_default_icon";

    explicit AddAppTableViewCell(QWidget* parent = nullptr);

    std::shared_ptr<ApplicationItemModel> appModel;
    bool isChoosed = false;
    bool isDisable = false;
    // A press on an enabled row, after the row marked itself pressed: the table ticks or unticks it.
    std::function<void(AddAppTableViewCell&)> onPress;

    // Shows the application's icon and name and its pressed look.
    void updateContent();
    void applyPressedColor();
    void updateCheckBox();

    [[nodiscard]] BaseView* contentView() const { return contentView_; }
    [[nodiscard]] Ruvane::ImageView* checkBoxIcon() const { return checkBoxIcon_; }
    [[nodiscard]] Ruvane::ImageView* appImageView() const { return appImageView_; }
    [[nodiscard]] MyLabel* appNameLabel() const { return appNameLabel_; }
    // The asset the checkbox and the icon show; the icon's is empty while it shows a fetched picture.
    [[nodiscard]] const QString& checkBoxImageName() const { return checkBoxImageName_; }
    [[nodiscard]] const QString& iconImageName() const { return iconImageName_; }
    // The colour asset the card shows now.
    [[nodiscard]] const char* cardColorName() const { return cardColorName_; }

protected:
    void layoutSubviews() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setCardColor(const char* name);
    void showDefaultIcon();

    BaseView* contentView_;
    Ruvane::ImageView* checkBoxIcon_;
    Ruvane::ImageView* appImageView_;
    MyLabel* appNameLabel_;
    QString checkBoxImageName_;
    QString iconImageName_;
    const char* cardColorName_ = "Black_2";
    // The icon address last asked for; a completion for any other is stale.
    std::optional<std::string> requestedIcon_;
};
