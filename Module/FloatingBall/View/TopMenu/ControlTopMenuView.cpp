/*
 * Builds a top bar of six menu items and a full-screen button over a fold tab, and turns clicks
 * into reports. An item click first undoes the toggle Qt made, then passes to clickButton, which
 * keeps at most one item selected and reports the item's number to the delegate. The full-screen
 * button takes the same route through clickFullScreen, ending in toggleFullScreen. The buttons'
 * checked state is the only record of what is selected, so calling these two methods directly
 * gives the same result as a click.
 */
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuView.h"

#include "Extension/AppFont.h"
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuDelegate.h"
#include "Module/FloatingBall/View/TopMenu/ScreenSwitchView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

struct Item {
    const char* icon;
    const char* title;
};
// The position in this table is the number handed to clickTopMenu, so reordering the rows changes
// what the delegate is told: the quality item, second here, reports 1.
constexpr Item kItemTable[ControlTopMenuView::kItems] = {
    {"control_icon_windowSetting", "Control.Menu.windowSetting"},
    {"control_icon_quality", "Control.Menu.quality"},
    {"control_icon_frameLimit", "Control.Menu.frameLimit"},
    {"control_icon_resolution", "Control.Menu.resolution"},
    {"control_icon_gameCusor", "Control.Menu.gameCursor"},
    {"control_icon_more", "Control.Menu.more"},
};

// An item of the bar: its icon above its title in N200. A selected button shows its selected icon and title, with
// no background, N500 while hovered and N400 while pressed.
class TopMenuItemButton final : public QPushButton {
public:
    TopMenuItemButton(QWidget* parent, const char* icon, const std::string& title)
        : QPushButton(parent), icon_(assetImage(icon)), title_(QString::fromStdString(title)) {
        setCheckable(true);
        setFlat(true);
        setFont(appFont(12));
        setFixedWidth(60);
        setText(title_);
        // Makes Qt repaint the button when the mouse enters or leaves, which the hover background
        // in paintEvent depends on.
        setAttribute(Qt::WA_Hover);
    }

    // As tall as the icon over the title; the bar centres it.
    [[nodiscard]] QSize sizeHint() const override {
        const double icon = icon_.isNull() ? 0 : icon_.deviceIndependentSize().height();
        return {60, int(std::ceil(icon + QFontMetricsF(font()).height())) + 4};
    }

    void setSelectedLook(const char* icon, const std::string& title) {
        selectedIcon_ = assetImage(icon);
        selectedTitle_ = QString::fromStdString(title);
    }
    // Until the mouse enters again, the button shows no hovered look.
    void dropHover() {
        // underMouse() may still be true after a click, so the flag masks it until enterEvent
        // clears it. The pressed background ignores the flag.
        hoverDropped_ = true;
        update();
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        hoverDropped_ = false;
        QPushButton::enterEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the full-screen button, the one with a selected look, has hover and pressed backgrounds: in
        // both of its states.
        const bool selected = isChecked() && !selectedIcon_.isNull();
        if (!selectedIcon_.isNull() && (isDown() || (underMouse() && !hoverDropped_)))
            painter.fillRect(rect(), ColorAsset::named(isDown() ? "N400" : "N500").color());
        const QPixmap& icon = selected ? selectedIcon_ : icon_;
        const QString& title = selected ? selectedTitle_ : title_;
        const QSizeF iconSize = icon.isNull() ? QSizeF() : icon.deviceIndependentSize();
        const QFontMetricsF metrics(font());
        const double titleHeight = metrics.height();
        // Centres icon and title as one block. With a height of 60, an icon 24 high and a title 15
        // high, top is 10.5 and the title starts at 35.5, one point below the icon. A missing icon
        // counts as zero high, so the title is centred alone.
        const double top = (height() - iconSize.height() - titleHeight) / 2;
        if (!icon.isNull())
            painter.drawPixmap(QPointF((width() - iconSize.width()) / 2, top), icon);
        // The title's insets (1 at the top, -1 at the bottom) move it a point down.
        const QRectF titleRect(0, top + iconSize.height() + 1, width(), titleHeight);
        painter.setPen(Colors::N200.color());
        painter.setFont(font());
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(title, Qt::ElideRight, width()));
    }

private:
    QPixmap icon_;
    QString title_;
    QPixmap selectedIcon_;
    QString selectedTitle_;
    bool hoverDropped_ = false;
};

// The bar's B200 background, rounded only at its two bottom corners, where it hangs from the top of the screen.
class BarBackground final : public BaseView {
public:
    using BaseView::BaseView;

protected:
    void draw(QPainter& painter) override {
        constexpr double kRadius = 12;
        const QRectF r = QRectF(rect());
        QPainterPath shape;
        shape.moveTo(r.topLeft());
        shape.lineTo(r.topRight());
        // Qt measures angles counter-clockwise from three o'clock, so 0 with a sweep of -90 runs
        // from the right edge to the bottom, and 270 with -90 from the bottom to the left edge.
        // arcTo joins each arc to the current point by a line, which supplies the straight sides.
        shape.arcTo(QRectF(r.right() - 2 * kRadius, r.bottom() - 2 * kRadius, 2 * kRadius, 2 * kRadius), 0, -90);
        shape.arcTo(QRectF(r.left(), r.bottom() - 2 * kRadius, 2 * kRadius, 2 * kRadius), 270, -90);
        shape.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, Colors::B200.color());
    }
};

// The fold tab under the bar: its background image, and over it the tab's image for the mouse's state.
class FoldButton final : public QPushButton {
public:
    explicit FoldButton(QWidget* parent) : QPushButton(parent) {
        setFlat(true);
        setFixedSize(56, 16);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(rect(), assetImage("control_icon_fold_back"));
        const char* image = isDown()       ? "control_icon_fold_active"
                            : underMouse() ? "control_icon_fold_hover"
                                           : "control_icon_fold";
        const QPixmap pixmap = assetImage(image);
        const QSizeF size = pixmap.deviceIndependentSize();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), pixmap);
    }
};

} // namespace

ControlTopMenuView::ControlTopMenuView(QWidget* parent)
    : BaseView(parent), fullScreenButton_(nullptr), foldButton_(nullptr), switchScreen_(new ScreenSwitchView()) {
    // Prepared for the screen switch, which the bar does not place itself.
    switchScreen_->setParent(this);
    switchScreen_->setFixedSize(96, 60);
    switchScreen_->hide();
    switchScreen_->action = [this](ScreenSwitchView*) {
        if (delegate)
            delegate->clickSwitchScreen();
    };
    auto* container = new BarBackground(this);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < kItems; ++i) {
        auto* button = new TopMenuItemButton(container, kItemTable[i].icon, LocalizedTable::text(kItemTable[i].title));
        // The selection is the bar's to set.
        QObject::connect(button, &QPushButton::clicked, this, [this, button] {
            // Qt has already toggled the checkable button when clicked arrives. Undoing that lets
            // clickButton read the state from before the click; otherwise an unselected item would
            // look selected and be cleared.
            button->setChecked(!button->isChecked());
            clickButton(button);
        });
        items_[size_t(i)] = button;
        row->addWidget(button);
    }
    auto* fullScreen =
        new TopMenuItemButton(container, "control_icon_fullScreen", LocalizedTable::text("Control.Menu.fullScreen"));
    fullScreen->setSelectedLook("control_icon_exitFullScreen", LocalizedTable::text("Control.Menu.exitFullScreen"));
    fullScreenButton_ = fullScreen;
    QObject::connect(fullScreenButton_, &QPushButton::clicked, this, [this] {
        // Without this the toggle in clickFullScreen would cancel Qt's own and the button would
        // keep its look.
        fullScreenButton_->setChecked(!fullScreenButton_->isChecked());
        clickFullScreen();
    });
    row->addWidget(fullScreenButton_);
    container->setFixedSize(672, 60);
    foldButton_ = new FoldButton(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(container);
    column->addWidget(foldButton_, 0, Qt::AlignHCenter);
}

// Clears all the items, then selects the sender unless it was selected before, so a second click
// on item 2 clears it. The delegate is told 2 both times and can tell the two apart by the
// button's checked state. A null sender only clears the selection and reports nothing.
void ControlTopMenuView::clickButton(QPushButton* sender) {
    const bool wasSelected = sender && sender->isChecked();
    for (QPushButton* item : items_)
        item->setChecked(false);
    if (!sender)
        return;
    sender->setChecked(!wasSelected);
    for (int i = 0; i < kItems; ++i)
        if (items_[size_t(i)] == sender) {
            if (delegate)
                delegate->clickTopMenu(i, sender);
            return;
        }
}

void ControlTopMenuView::clickFullScreen() {
    fullScreenButton_->setChecked(!fullScreenButton_->isChecked());
    // paintEvent draws the stored titles, so this changes only the button's text property, not
    // what is drawn.
    fullScreenButton_->setText(QString::fromStdString(LocalizedTable::text(
        fullScreenButton_->isChecked() ? "Control.Menu.exitFullScreen" : "Control.Menu.fullScreen")));
    // The cast holds because the constructor puts a TopMenuItemButton in this field.
    static_cast<TopMenuItemButton*>(fullScreenButton_)->dropHover();
    // Called last, so the callback sees the new checked state.
    if (toggleFullScreen)
        toggleFullScreen();
}
