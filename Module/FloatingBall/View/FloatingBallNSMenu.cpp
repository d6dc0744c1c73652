/*
 * Builds the in-session menu from the view model's rows and reports choices to the delegate. Each
 * item carries its row and child list in its QAction data, and lookups, refreshes and clicks all
 * read them back through input(). refreshMenu() rebuilds everything, root items first and submenus
 * after, while the other refreshes can refill existing items by position. A plain choice runs from
 * itemTriggered() to handleMenuItem(); rows with their own controls reach handleMenuItem() through
 * closures with a second item saying what was changed. The delegate is held weakly, so choices are
 * dropped once it is gone.
 */
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"

#include "Common/Log/Log.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/FloatingBall/View/FloatingBallCustomBitrateCell.h"
#include "Module/FloatingBall/View/FloatingBallDescriptionRow.h"
#include "Module/FloatingBall/View/FloatingBallNormalNoActionCell.h"
#include "Module/FloatingBall/View/FloatingBallQuitControlCell.h"
#include "Module/FloatingBall/View/FloatingBallVoiceCell.h"
#include "Resources/AssetImage.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QWidgetAction>

namespace {

using A = FloatingBallMenuAction;
using Style = FloatingBallMenuStyle;

// Command is the Super key here. No program here ever receives an Fn chord (the keyboard keeps Fn to itself), so
// a row with one shows the window's own chord for the same key, Super+Ctrl, which does the same.
QString keyText(const FloatingBallMenuItemData& row) {
    // A row without a key gives an empty text, which configureMenuItem() takes as no shortcut
    // column.
    if (!row.keyEquivalent)
        return {};
    unsigned mask = row.keyEquivalentModifierMask.value_or(0);
    // Function is swapped for command and control, so function and shift with "f" reads
    // "Super+Ctrl+Shift+F". A modifier already present is not repeated, because the mask is a set
    // of bits.
    if (mask & unsigned(MenuKeyModifier::function))
        mask = (mask & ~unsigned(MenuKeyModifier::function)) | unsigned(MenuKeyModifier::command) |
               unsigned(MenuKeyModifier::control);
    QString text;
    if (mask & unsigned(MenuKeyModifier::command))
        text += "Super+";
    if (mask & unsigned(MenuKeyModifier::control))
        text += "Ctrl+";
    if (mask & unsigned(MenuKeyModifier::option))
        text += "Alt+";
    if (mask & unsigned(MenuKeyModifier::shift))
        text += "Shift+";
    return text + QString::fromStdString(*row.keyEquivalent).toUpper();
}

// A cascade keeps one direction: a submenu whose own menu opened to the left of its parent opens to the left too,
// where the toolkit would put it back over the root menu as soon as the room on the right allows.
class CascadeKeepsItsSide final : public QObject {
public:
    // A child of the submenu it watches, so it goes when the submenu goes and the raw pointer
    // stays valid.
    explicit CascadeKeepsItsSide(QMenu* submenu) : QObject(submenu), submenu_(submenu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // By the Show event the toolkit has already placed the popup, so its geometry can be
        // compared and corrected.
        if (watched == submenu_ && event->type() == QEvent::Show)
            keepSide();
        return QObject::eventFilter(watched, event);
    }

private:
    // Needs three visible levels: a submenu directly under the root has no grandparent menu to
    // compare with and stays where it was put.
    void keepSide() {
        auto* owner = qobject_cast<QMenu*>(submenu_->parentWidget());
        auto* ownersParent = owner ? qobject_cast<QMenu*>(owner->parentWidget()) : nullptr;
        if (!ownersParent || !owner->isVisible() || !ownersParent->isVisible())
            return;
        const QRect ownerFrame = owner->geometry();
        const QRect frame = submenu_->geometry();
        const bool ownerWentLeft = ownerFrame.left() < ownersParent->geometry().left();
        // Nothing to do if the owner went right or this submenu is already on the left. Otherwise
        // take an owner spanning 300 to 499 and a submenu 180 wide at 498, which overlap by 2
        // columns: x becomes 300 + 1 - 180 + 1 = 122, the submenu ends at 301 and the overlap is 2
        // again.
        if (!ownerWentLeft || frame.left() < ownerFrame.left())
            return;
        // Mirrored about the owner: the same overlap with it, on its left.
        const int x = ownerFrame.left() - (frame.left() - ownerFrame.right()) - frame.width() + 1;
        // When the mirrored place would run off the left edge of the screen, the toolkit's place
        // is kept.
        const QScreen* screen = owner->screen();
        if (screen && x < screen->availableGeometry().left())
            return;
        submenu_->move(x, frame.top());
    }

    QMenu* submenu_;
};

// Rows whose own widget handles the input. They stay enabled whatever isEnable says, and
// triggering the item itself reports nothing. Description rows are left out, since they are chosen
// like plain ones.
bool hasCustomView(Style style) {
    return style == Style::volumeSlider || style == Style::normalNoAction || style == Style::customBitrate ||
           style == Style::quitControl;
}

} // namespace

FloatingBallNSMenu::FloatingBallNSMenu(QWidget* parent) : QMenu(parent) {
    setTitle(QString());
    setMinimumWidth(kMinimumWidth);
}

// Gives nothing for a null item, for an item with other data and for an empty row pointer, so
// callers may use data without a further check.
std::optional<FloatingBallMenuInput> FloatingBallNSMenu::input(const QAction* item) {
    if (!item || !item->data().canConvert<FloatingBallMenuInput>())
        return std::nullopt;
    auto value = item->data().value<FloatingBallMenuInput>();
    if (!value.data)
        return std::nullopt;
    return value;
}

QMenu* FloatingBallNSMenu::newSubmenu(QMenu* owner) {
    // Owned by the menu that shows its item, so a rebuild that drops that menu drops it too.
    auto* submenu = new QMenu(owner);
    submenu->setMinimumWidth(kMinimumWidth);
    submenu->installEventFilter(new CascadeKeepsItsSide(submenu));
    return submenu;
}

void FloatingBallNSMenu::refreshMenu() {
    Log::info("菜单-刷新整个菜单");
    // actions() returns a copy, so removing items inside the loop does not disturb it. Deletion is
    // deferred because a refresh can be started by one of these items while its signal is still
    // running.
    for (QAction* item : actions()) {
        removeAction(item);
        if (QMenu* submenu = item->menu())
            submenu->deleteLater();
        item->deleteLater();
    }
    addRootItems();
    // Submenus hang on existing items, so the root must be filled first. findMenuItem() also
    // searches submenus, which lets the second group find items that the first has just built.
    refreshDetailMenus(DetailGroup::detail, true);
    refreshDetailMenus(DetailGroup::versionDetail, true);
    QMenu::update();
}

void FloatingBallNSMenu::addRootItems() {
    for (const A action : viewModel_.rootMenuActions()) {
        // In a window tab the scale choices are listed in the root itself instead of under one
        // item. Items and root actions then no longer match one to one, which is why
        // refreshRootMenu() does not update that kind in place.
        if (viewModel_.floatingBallType == FloatingBallMenuType::windowTab && action == A::screenScale) {
            for (const auto& row : viewModel_.getScaleSettingData())
                addAction(makeMenuItem(row, this));
            continue;
        }
        addAction(makeMenuItem(viewModel_.rootItemData(action), this));
    }
}

// With useNewItem the rows are appended to whatever the menu holds; otherwise the existing items
// are refilled.
void FloatingBallNSMenu::refreshRootMenu(bool useNewItem) {
    if (useNewItem) {
        addRootItems();
        return;
    }
    if (viewModel_.floatingBallType == FloatingBallMenuType::windowTab)
        return;
    const auto roots = viewModel_.rootMenuActions();
    const auto items = actions();
    // The i-th action belongs to the i-th item, as addRootItems() added one item for each. A
    // skipped action still uses up its index, so the later pairs stay aligned.
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i] == A::screenAction) {
            Log::info("菜单-刷新根菜单-跳过全屏");
            continue;
        }
        if (i < size_t(items.size()))
            if (auto* item = qobject_cast<QWidgetAction*>(items[int(i)]))
                updateMenuItem(item, viewModel_.rootItemData(roots[i]));
    }
}

// Rebuilding replaces each listed item's submenu; otherwise the submenu's items are refilled where
// they stand, which keeps their widgets.
void FloatingBallNSMenu::refreshDetailMenus(DetailGroup group, bool rebuild) {
    const auto list =
        group == DetailGroup::detail ? viewModel_.detailMenuActions() : viewModel_.versionDetailMenuActions();
    for (const A action : list) {
        QAction* item = findMenuItem(action, this);
        // An item that was not found is null, and input() turns that into nothing, so this one
        // test covers both cases.
        const auto carried = input(item);
        if (!carried) {
            Log::info("菜单-刷新子菜单-没有找到-" + std::to_string(int(action)));
            continue;
        }
        const auto rows = viewModel_.childItems(carried->data->action);
        if (rebuild) {
            if (QMenu* old = item->menu()) {
                old->clear();
                // Detached before the deferred deletion, so the item does not point at a menu that
                // is about to go.
                item->setMenu(nullptr);
                old->deleteLater();
            }
            // An item whose list is none ends with an empty submenu.
            auto* owner = qobject_cast<QMenu*>(item->parent());
            QMenu* submenu = newSubmenu(owner ? owner : this);
            item->setMenu(submenu);
            if (rows)
                for (const auto& row : *rows)
                    submenu->addAction(makeMenuItem(row, submenu));
            continue;
        }
        QMenu* submenu = item->menu();
        if (!submenu || !rows)
            continue;
        const auto existing = submenu->actions();
        // Pairs rows with items by index up to the shorter list. Adding or dropping rows takes a
        // rebuild.
        for (size_t i = 0; i < rows->size() && i < size_t(existing.size()); ++i) {
            auto* child = qobject_cast<QWidgetAction*>(existing[int(i)]);
            const auto& row = (*rows)[i];
            // The quit row's widget takes nothing from its row after creation, so there is nothing
            // to refill.
            if (!child || row->type == Style::quitControl)
                continue;
            if (row->type == Style::gap) {
                child->setData(QVariant::fromValue(FloatingBallMenuInput{row, std::nullopt}));
                continue;
            }
            const auto childList = viewModel_.childItems(row->action);
            configureMenuItem(child, row, childList, submenu);
            // The data is replaced along with the look, so that a later click or lookup sees the
            // new row.
            child->setData(QVariant::fromValue(FloatingBallMenuInput{row, childList}));
        }
    }
}

QWidgetAction* FloatingBallNSMenu::makeMenuItem(const FloatingBallMenuItem& row, QMenu* owner) {
    const auto childList = viewModel_.childItems(row->action);
    QWidgetAction* item = nullptr;
    if (row->type == Style::gap) {
        // Separators are widget actions too, so the in-place refresh can cast them and keep their
        // data current.
        item = new QWidgetAction(owner);
        item->setSeparator(true);
    } else {
        item = configureMenuItem(nullptr, row, childList, owner);
    }
    item->setData(QVariant::fromValue(FloatingBallMenuInput{row, childList}));
    return item;
}

// The root's counterpart of the in-place branch in refreshDetailMenus().
void FloatingBallNSMenu::updateMenuItem(QWidgetAction* item, const FloatingBallMenuItem& row) {
    if (row->type == Style::quitControl)
        return;
    if (row->type == Style::gap) {
        item->setData(QVariant::fromValue(FloatingBallMenuInput{row, std::nullopt}));
        return;
    }
    const auto childList = viewModel_.childItems(row->action);
    configureMenuItem(item, row, childList, this);
    item->setData(QVariant::fromValue(FloatingBallMenuInput{row, childList}));
}

// A null item is created first and an existing one is refilled. The owner matters just at
// creation, where it becomes the item's parent.
QWidgetAction* FloatingBallNSMenu::configureMenuItem(QWidgetAction* item, const FloatingBallMenuItem& row,
                                                     const std::optional<FloatingBallMenuList>& childList,
                                                     QMenu* owner) {
    // Whether the item opens a submenu is decided when it is chosen, from the list it carries.
    (void)childList;
    if (!item) {
        item = new QWidgetAction(owner);
        QPointer<FloatingBallNSMenu> weak(this);
        // Connected in the creation branch so that refreshes do not add a second handler. The item
        // is the context object, so the connection ends with it, and the weak pointer covers the
        // menu.
        QObject::connect(item, &QAction::triggered, item, [weak, item] {
            if (weak)
                weak->itemTriggered(item);
        });
    }
    const QString key = keyText(*row);
    // Qt draws the part after the tab in the shortcut column without registering a shortcut.
    item->setText(QString::fromStdString(row->title) + (key.isEmpty() ? QString() : "\t" + key));
    KitAccessibility::setMenuItemName(item, QString::fromStdString(row->accessibilityTitle.value_or(std::string())));
    // The icon changes when both images are given; a row lacking either leaves the item's icon as
    // it was.
    if (row->image && row->hoverImage) {
        QIcon icon;
        const QPixmap normal = assetImage(QString::fromStdString(*row->image));
        const QPixmap hover = assetImage(QString::fromStdString(*row->hoverImage));
        icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
        icon.addPixmap(hover, QIcon::Normal, QIcon::On);
        // The highlighted row is drawn in the active mode: its light image stays visible on the highlight.
        icon.addPixmap(hover, QIcon::Active, QIcon::Off);
        icon.addPixmap(hover, QIcon::Active, QIcon::On);
        item->setIcon(icon);
    }
    configureCustomView(item, row, owner);
    // Only checked rows show the mark: an unchecked checkable item would draw an empty box.
    item->setCheckable(row->isCheck);
    // Qt flips a checkable item when it is triggered, so a refresh puts the row's own state back.
    item->setChecked(row->isCheck);
    // A custom row reads isEnable itself (the bitrate row's switch) and stays usable, as its own view decides.
    item->setEnabled(hasCustomView(row->type) || row->isEnable.value_or(true));
    // The description widget dims its labels by its own enabled state, so it has to follow the
    // item's.
    if (auto* description = dynamic_cast<FloatingBallDescriptionRow*>(item->defaultWidget()))
        description->setEnabled(item->isEnabled());
    return item;
}

// Creates the row's widget if the item has none, then fills it. If the item already holds a widget
// of another kind, the cast gives null and that widget is left alone.
void FloatingBallNSMenu::configureCustomView(QWidgetAction* item, const FloatingBallMenuItem& row, QMenu* owner) {
    (void)owner;
    QWidget* view = item->defaultWidget();
    QPointer<FloatingBallNSMenu> weak(this);
    QPointer<QWidgetAction> weakItem(item);
    // Shared by the cells that report changes; it pairs the changed value with the item it came
    // from. Both pointers are weak because a cell keeps the closure for as long as it lives.
    const auto report = [weak, weakItem](FloatingBallMenuItem sub) {
        if (weak && weakItem)
            weak->handleMenuItem(weakItem, std::move(sub));
    };
    // A view is only set before the item is shown; later refreshes fill the one it has.
    switch (row->type) {
    case Style::volumeSlider: {
        auto* cell = dynamic_cast<FloatingBallVoiceCell*>(view);
        if (!cell && !view)
            item->setDefaultWidget(cell = new FloatingBallVoiceCell());
        if (cell)
            cell->setTitle(QString::fromStdString(row->title));
        return;
    }
    case Style::normalNoAction: {
        auto* cell = dynamic_cast<FloatingBallNormalNoActionCell*>(view);
        if (!cell && !view)
            item->setDefaultWidget(cell = new FloatingBallNormalNoActionCell());
        if (cell)
            cell->setTitle(QString::fromStdString(row->title));
        return;
    }
    case Style::customBitrate: {
        auto* cell = dynamic_cast<FloatingBallCustomBitrateCell*>(view);
        if (!cell && !view) {
            item->setDefaultWidget(cell = new FloatingBallCustomBitrateCell());
            // Without a menu or a delegate the answer is false, so the cell refuses the change.
            // The locked pointer keeps the delegate alive during the call.
            cell->checkVersion = [weak](bool showUpgrade) {
                auto delegate = weak ? weak->callBackDelegate.lock() : nullptr;
                return delegate && delegate->checkControlledFeature(showUpgrade);
            };
            cell->switchCustomBitrateChange = report;
            cell->customBitrateChange = report;
        }
        if (cell) {
            // A row value that is not a 64-bit integer gives null here, and the cell then falls
            // back to its default bitrate.
            const auto* value = row->valueAs<std::int64_t>();
            cell->update(row->deviceIdentify, value ? std::optional<std::int64_t>(*value) : std::nullopt,
                         row->isEnable);
        }
        return;
    }
    case Style::quitControl: {
        if (!view) {
            auto* cell = new FloatingBallQuitControlCell();
            cell->quitControlAction = report;
            item->setDefaultWidget(cell);
        }
        return;
    }
    case Style::description:
        // Without a second line the row gets no widget and is drawn as a plain item.
        if (row->subTitle) {
            auto* cell = dynamic_cast<FloatingBallDescriptionRow*>(view);
            if (!cell && !view) {
                item->setDefaultWidget(cell = new FloatingBallDescriptionRow());
                // Goes through trigger(), so a click on the widget takes the same path as choosing
                // a plain row.
                cell->clicked = [weakItem] {
                    if (weakItem)
                        weakItem->trigger();
                };
            }
            if (cell) {
                cell->setTexts(QString::fromStdString(row->title), QString::fromStdString(*row->subTitle));
                cell->setChecked(row->isCheck);
            }
        }
        return;
    default:
        return;
    }
}

// The order of the tests matters: a click action ends the handling even if nobody listens for it,
// then rows with children and rows with their own controls drop out, and what remains is reported.
void FloatingBallNSMenu::itemTriggered(QAction* item) {
    const auto carried = input(item);
    if (!carried || !item->isEnabled())
        return;
    const auto& row = *carried->data;
    // A click inside a widget does not close the menu as choosing a plain row does, so it is
    // closed here before the choice is carried out.
    if (dynamic_cast<FloatingBallDescriptionRow*>(static_cast<QWidgetAction*>(item)->defaultWidget()))
        cancelTrackingWithoutAnimation();
    if (row.clickAction) {
        if (sendClickAction)
            sendClickAction(*row.clickAction);
        return;
    }
    if (carried->childList && !carried->childList->empty())
        return;
    if (hasCustomView(row.type))
        return;
    menuItemClicked(item);
}

// Searches depth first and returns the first match, so an action found in an earlier item's
// submenu wins over a later root item.
QAction* FloatingBallNSMenu::findMenuItem(FloatingBallMenuAction action, QMenu* in) const {
    if (!in)
        return nullptr;
    for (QAction* item : in->actions()) {
        if (const auto carried = input(item); carried && carried->data->action == action)
            return item;
        if (QAction* found = findMenuItem(action, item->menu()))
            return found;
    }
    return nullptr;
}

void FloatingBallNSMenu::menuItemClicked(QAction* sender) {
    // A null second item means that the row itself was chosen.
    handleMenuItem(sender, nullptr);
}

void FloatingBallNSMenu::handleMenuItem(QAction* item, FloatingBallMenuItem subActionData) {
    // An item with a submenu attached is not reported, even when its list was empty and it passed
    // the child test in itemTriggered().
    if (!item || item->menu())
        return;
    const auto carried = input(item);
    if (!carried)
        return;
    // A release of the bitrate slider, for example, arrives as the bitrate row in the first field
    // and the chosen value in the second.
    FloatingBallMenuOutput output{carried->data, std::move(subActionData)};
    if (auto delegate = callBackDelegate.lock())
        delegate->handleFloatingBallMenu(output);
}

void FloatingBallNSMenu::cancelTrackingWithoutAnimation() {
    // Submenus are popups of their own; close them before the root.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        // Closes the topmost popup on each turn and stops at this menu, or at a popup that is not
        // a menu and does not belong to the cascade.
        if (popup == this || !qobject_cast<QMenu*>(popup))
            break;
        popup->close();
    }
    close();
}
