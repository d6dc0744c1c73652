/*
 * Builds one settings row in one of two shapes, chosen once in the constructor from the item's
 * type, and paints the row's background and border. Titles come from the item, while the switch
 * and the close-window menu take their state from the view model. User input is written to the
 * model first, then refresh() copies the model's values back into the controls. The row keeps a
 * plain reference to the view model, which must therefore outlive it.
 */
#include "Module/AppSetting/View/AppSettingRow.h"

#include "Common/UI/KitAccessibility.h"
#include "Common/UI/ScalableSwitch.h"
#include "Extension/AppFont.h"
#include "Module/AppSetting/View/SettingStyle.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/LayerEffect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* titleLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    // Without this, QLabel guesses the format and could read a title with tag-like characters as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(13));
    label->setStyleSheet("color:" + assetColorName("Black_90") + ";background:transparent;border:none;");
    return label;
}

} // namespace

AppSettingRow::AppSettingRow(const AppSettingItem& setting, AppSettingViewModel& viewModel, QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    setObjectName("AppSettingRow");
    // Every type other than this one falls through to the deletion row, so a new cell type needs
    // its own branch here.
    if (setting.type == AppSettingCellType::autoStartAndCloseWindow)
        buildGeneralRow(setting);
    else
        buildDeletionRow(setting);
}

void AppSettingRow::buildGeneralRow(const AppSettingItem& setting) {
    // The margins take 16 of the 80 pixels, the two gaps around the divider 16 and the divider 1,
    // which leaves 47 for the two lines of controls.
    setFixedHeight(80);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 8);
    column->setSpacing(8);

    auto* first = new QHBoxLayout;
    auto* autoStartLabel = titleLabel(setting.autoStartTitle, this);
    first->addWidget(autoStartLabel);
    first->addStretch();
    switch_ = new ScalableSwitch(1.0, this);
    KitAccessibility::setLabel(switch_, autoStartLabel);
    // The page applies the new value, as it applies every change of it.
    switch_->onToggle = [this](bool on) {
        // refresh() reads the value back, so the switch ends up showing what the model holds
        // rather than what was clicked.
        viewModel_.autoStartEnabled = on;
        refresh();
    };
    first->addWidget(switch_);
    column->addLayout(first);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet("background:" + assetColorName("Black_6") + ";border:none;");
    column->addWidget(divider);

    auto* second = new QHBoxLayout;
    auto* closeWindowLabel = titleLabel(setting.closeWindowTitle, this);
    second->addWidget(closeWindowLabel);
    second->addStretch();
    menuButton_ = new QToolButton(this);
    menuButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    menuButton_->setLayoutDirection(Qt::RightToLeft);
    menuButton_->setIcon(QIcon(assetImage("setting_center_pop_up")));
    menuButton_->setFont(appFont(13));
    // The menu-indicator rule removes the arrow a style may draw by itself, leaving the icon set
    // above as the only one.
    menuButton_->setStyleSheet("QToolButton{border:none;background:transparent;color:" + assetColorName("Black_90") +
                               ";} QToolButton::menu-indicator{image:none;}");
    auto* menu = new QMenu(menuButton_);
    KitAccessibility::setPopUp(menuButton_, menu);
    KitAccessibility::setLabel(menuButton_, closeWindowLabel);
    // The button draws its arrow after the text by running right to left; its list reads left to right.
    menu->setLayoutDirection(Qt::LeftToRight);
    // setCloseWindowType() takes no argument, so the choice has to be stored in the model before
    // the call.
    const auto choose = [this](AppSettingCloseWindowType type) {
        viewModel_.closeWindowType = type;
        viewModel_.setCloseWindowType();
        refresh();
    };
    // Each action copies choose and its own type, because both locals are gone by the time an
    // entry is picked. The row is the context object, so the connections end with it.
    for (auto type : {AppSettingCloseWindowType::hideToMenu, AppSettingCloseWindowType::exitApp})
        menu->addAction(QString::fromStdString(AppSettingViewModel::closeWindowTitle(type)), this,
                        [choose, type] { choose(type); });
    // The list opens under the label, from its left edge, as a pull-down does; the button's own pop-up would
    // line it up with the right edge.
    connect(menuButton_, &QToolButton::clicked, menu,
            [button = menuButton_, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    second->addWidget(menuButton_);
    column->addLayout(second);
    // The controls have no state yet; this call gives the switch its position and the button its
    // text.
    refresh();
}

// Leaves switch_ and menuButton_ null, which turns refresh() into a no-op for this kind of row.
void AppSettingRow::buildDeletionRow(const AppSettingItem& setting) {
    setFixedHeight(40);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(20, 0, 20, 0);
    auto* deletionLabel = titleLabel(setting.logoutTitle, this);
    line->addWidget(deletionLabel);
    line->addStretch();
    logoutButton_ = new QToolButton(this);
    // Named by its own title; the row's text describes what it does.
    logoutButton_->setAccessibleDescription(deletionLabel->text());
    logoutButton_->setText(QString::fromStdString(setting.logoutButtonTitle));
    logoutButton_->setFont(appFont(13));
    logoutButton_->setCursor(Qt::PointingHandCursor);
    logoutButton_->setStyleSheet("QToolButton{color:" + assetColorName("Black_85") +
                                 ";background:white;border:none;border-radius:5px;padding:3px 10px;}"
                                 "QToolButton:hover{background:" +
                                 assetColorName("White_80") + ";}");
    auto* lift = new Ruvane::LayerEffect(logoutButton_);
    // An alpha of 77 out of 255 makes the shadow about 30 percent opaque.
    lift->setShadow(Ruvane::Shadow{QColor(0, 0, 0, 77), QPointF(0, -0.5), 2.5});
    // The button takes ownership of the effect, and a widget holds one at a time: setting another
    // would delete this one.
    logoutButton_->setGraphicsEffect(lift);
    connect(logoutButton_, &QToolButton::clicked, this, [this] { viewModel_.showDeleteAccountWindow(); });
    line->addWidget(logoutButton_);
}

void AppSettingRow::paintEvent(QPaintEvent*) {
    // The fill covers the whole row, square, and the rounded border is drawn over it.
    QPainter painter(this);
    painter.fillRect(rect(), Colors::Black_2.color());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colors::Black_6.color(), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1 pixel pen is centred on its path, so the path is inset by half a pixel. In a row 80
    // pixels tall it runs from 0.5 to 79.5, and the stroke fills the first and last pixel rows
    // instead of being cut off at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// Either pointer is null when the row was built without that control, hence the checks.
void AppSettingRow::refresh() {
    if (switch_)
        switch_->setOn(viewModel_.autoStartEnabled.value());
    if (menuButton_)
        menuButton_->setText(
            QString::fromStdString(AppSettingViewModel::closeWindowTitle(viewModel_.closeWindowType.value())));
}
