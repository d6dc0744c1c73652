#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/KitAccessibility.h"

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
// click. The table's data source fills it; the row keeps no list state. The keyboard reaches the rows that can be
// ticked: Space ticks as a click does, the arrows move to the row above or below.
class AddAppTableViewCell final : public BaseView, public AccessibleCheck {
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

    [[nodiscard]] bool isTicked() const override { return isChoosed || isDisable; }
    [[nodiscard]] bool isTickable() const override { return !isDisable && appModel != nullptr; }

protected:
    void layoutSubviews() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setCardColor(const char* name);
    void showDefaultIcon();
    // The row of the table `step` rows away that the keyboard can reach, if any.
    [[nodiscard]] AddAppTableViewCell* neighbour(int step) const;

    BaseView* contentView_;
    Ruvane::ImageView* checkBoxIcon_;
    Ruvane::ImageView* appImageView_;
    MyLabel* appNameLabel_;
    QString checkBoxImageName_;
    QString iconImageName_;
    const char* cardColorName_ = "Black_2";
    bool shownTicked_ = false;
    // The icon address last asked for; a completion for any other is stale.
    std::optional<std::string> requestedIcon_;
};
