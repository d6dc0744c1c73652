#include "Module/Home/View/TitleMenuView/NavigationSecondMenuView.h"

#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

namespace {
constexpr int kInset = 4;
constexpr int kButtonWidth = 108;
constexpr int kButtonHeight = 32;
} // namespace

NavigationSecondMenuView::NavigationSecondMenuView(QWidget* parent) : BaseView(parent) {
    setLayerBackgroundColor(Colors::B500.color());
    setCornerRadius(6);
    QColor shadow = Colors::color_logout_shadow_color.color();
    shadow.setAlphaF(0.14);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 8});
    resize(kWidth, kHeight);
    setupViews();
}

void NavigationSecondMenuView::setupViews() {
    stackView_ = new BaseView(this);
    stackView_->setGeometry(kInset, kInset, kButtonWidth, 3 * kButtonHeight);
    const std::pair<std::string, NavigationMenuActionType> rows[] = {
        {Localizable::Setting::Menu::Online::Customer::service(), NavigationMenuActionType::customerService},
        {Localizable::Setting::Menu::fAQ(), NavigationMenuActionType::faq},
        {Localizable::Setting::Menu::feedback(), NavigationMenuActionType::feedback},
    };
    int y = 0;
    for (const auto& [title, action] : rows) {
        auto* button = new Ruvane::MacButton(stackView_);
        button->setGeometry(0, y, kButtonWidth, kButtonHeight);
        configureButton(*button, QString::fromStdString(title), int(action));
        y += kButtonHeight;
    }
    stackView_->show();
}

void NavigationSecondMenuView::configureButton(Ruvane::MacButton& button, const QString& title, int tag) {
    using State = Ruvane::MacButton::State;
    button.setCornerRadius(4);
    button.setButtonFont(appFont(13));
    button.setTitle(title, State::normal);
    button.setTitleColor(Colors::color_setting_title.color(), State::normal);
    button.setBackgroundColor(QColor(Qt::transparent), State::normal);
    button.setBackgroundColor(Colors::color_home_device_popup_bg_hover.color(), State::hover);
    button.setBackgroundColor(Colors::color_home_device_popup_bg_click.color(), State::active);
    button.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button.setTitleEdgeInset({0, 12, 0, -12});
    button.setTag(tag);
    button.addTarget(this, [this](Ruvane::MacButton& sender) { clickButton(sender); });
}

void NavigationSecondMenuView::reload() {
    delete stackView_;
    stackView_ = nullptr;
    setupViews();
}

std::vector<Ruvane::MacButton*> NavigationSecondMenuView::buttons() const {
    std::vector<Ruvane::MacButton*> found;
    if (!stackView_)
        return found;
    for (QObject* child : stackView_->children())
        if (auto* button = dynamic_cast<Ruvane::MacButton*>(child))
            found.push_back(button);
    return found;
}

void NavigationSecondMenuView::clickButton(Ruvane::MacButton& sender) {
    const auto action = navigationMenuActionType(sender.tag());
    if (!action)
        return;
    switch (*action) {
    case NavigationMenuActionType::customerService:
    case NavigationMenuActionType::faq:
    case NavigationMenuActionType::feedback:
        if (mouseDown)
            mouseDown(*action);
        break;
    default:
        break;
    }
}
