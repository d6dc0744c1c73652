#include "Common/UI/KitAccessibility.h"

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Common/UI/ScalableSwitch.h"
#include "Ruvane/ImageButton.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/TextField.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kLabelProperty = "velkorAccessibleLabel";
constexpr const char* kPopUpProperty = "velkorAccessiblePopUp";
constexpr const char* kButtonProperty = "velkorAccessibleButton";
constexpr const char* kInstalledProperty = "velkorKitAccessibility";
constexpr const char* kItemNameProperty = "velkorAccessibleItemName";
constexpr const char* kListOwnerProperty = "velkorAccessiblePopUpOwner";

// `plain`: a kit view that is no control (a container, a picture); it reads as the toolkit's own widgets do.
// `window`: a top-level window, a frame or a dialog.
// `header`: what a list shows above its rows (a banner); a panel holding its own texts and controls.
// `group`: a plain frame holding a part of a window (a row of settings), known by its first text.
// `separator`: a thin empty frame drawn as a divider.
// `tabList`: the row holding a window's tabs, read left to right as they show.
enum class Kind {
    plain,
    button,
    staticText,
    checkBox,
    popUp,
    tree,
    treeItem,
    header,
    group,
    separator,
    tab,
    tabList,
    window
};

QWidget* labelOf(const QWidget* control) {
    return qobject_cast<QWidget*>(control->property(kLabelProperty).value<QObject*>());
}

QMenu* listOf(const QWidget* control) {
    return qobject_cast<QMenu*>(control->property(kPopUpProperty).value<QObject*>());
}

QString shownText(const QWidget* widget) {
    if (auto* field = dynamic_cast<const Ruvane::TextField*>(widget))
        return field->stringValue();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

// A view a scroll area has scrolled wholly out of sight (a slide not shown, a row scrolled away).
bool clippedAway(const QWidget* view) {
    for (const QWidget* parent = view->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget()) {
        auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (!area || area->viewport() != parent)
            continue;
        const QRect inViewport(view->mapTo(parent, QPoint()), view->size());
        if (!inViewport.intersects(parent->rect()))
            return true;
    }
    return false;
}

// The texts a view shows inside it, in the order they were made; hidden ones, ones in a hidden part of it and ones
// scrolled out of sight are not read.
QString innerTexts(const QWidget* view, int most = -1) {
    QStringList texts;
    const auto children = view->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (most >= 0 && texts.size() >= most)
            break;
        if (child->isWindow() || !child->isVisibleTo(view) || clippedAway(child))
            continue;
        const QString text = shownText(child).simplified();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(QStringLiteral(", "));
}

// The nearest of the toolkit's own classes the widget derives from.
const char* toolkitClass(const QWidget* widget) {
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass()) {
        const char* name = meta->className();
        if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z')
            return name;
    }
    return "";
}

// A top-level window the toolkit would read as a nameless filler: a plain widget or dialog. The toolkit's own
// controls keep their interfaces even while they have no parent yet (a message box makes its buttons, labels and
// check box that way), and so do its menus, message boxes and lists that open as windows of their own.
bool isPlainWindow(const QWidget* widget) {
    if (!widget->isWindow() || widget->windowType() == Qt::Desktop || widget->windowType() == Qt::ToolTip)
        return false;
    const char* base = toolkitClass(widget);
    return std::strcmp(base, "QWidget") == 0 || std::strcmp(base, "QDialog") == 0;
}

CustomOutlineScrollView* treeOf(const QWidget* row) {
    for (QWidget* parent = row->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* tree = dynamic_cast<CustomOutlineScrollView*>(parent))
            return tree;
    return nullptr;
}

std::optional<Kind> kindOf(const QWidget* widget) {
    if (dynamic_cast<const AccessibleControl*>(widget) || dynamic_cast<const AccessibleDisclosure*>(widget))
        return Kind::button;
    if (dynamic_cast<const AccessibleTab*>(widget))
        return Kind::tab;
    if (listOf(widget))
        return Kind::popUp;
    if (dynamic_cast<const ScalableSwitch*>(widget) || dynamic_cast<const AccessibleCheck*>(widget))
        return Kind::checkBox;
    if (auto* button = dynamic_cast<const Ruvane::MacButton*>(widget))
        return button->targetActions().count() == 0 ? Kind::staticText : Kind::button;
    if (dynamic_cast<const Ruvane::TextField*>(widget))
        return Kind::staticText;
    if (dynamic_cast<const CustomOutlineScrollView*>(widget))
        return Kind::tree;
    if (dynamic_cast<const CustomOutlineBaseCellView*>(widget)) {
        const CustomOutlineScrollView* tree = treeOf(widget);
        return tree && tree->headerView() == widget ? Kind::header : Kind::treeItem;
    }
    if (dynamic_cast<const Ruvane::ImageButton*>(widget) || widget->property(kButtonProperty).toBool())
        return Kind::button;
    for (const QObject* child : widget->children())
        if (dynamic_cast<const AccessibleTab*>(child))
            return Kind::tabList;
    if (isPlainWindow(widget))
        return Kind::window;
    // The toolkit reads a plain frame as a window's border.
    if (!widget->isWindow() && std::strcmp(toolkitClass(widget), "QFrame") == 0) {
        const bool empty = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
        return empty && std::min(widget->width(), widget->height()) <= 2 ? Kind::separator : Kind::group;
    }
    if (dynamic_cast<const Ruvane::View*>(widget) && (widget->focusPolicy() & Qt::TabFocus))
        return Kind::button;
    return std::nullopt;
}

void sendClick(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// What a click on the control does; a view the keyboard reaches is pressed as Space presses it.
bool isEnabledControl(const QWidget* widget) {
    if (!widget->isEnabled())
        return false;
    if (auto* control = dynamic_cast<const AccessibleControl*>(widget))
        return control->isControlEnabled();
    if (auto* check = dynamic_cast<const AccessibleCheck*>(widget))
        return check->isTickable();
    return true;
}

void press(QWidget* widget) {
    if (!isEnabledControl(widget))
        return;
    if (auto* button = dynamic_cast<Ruvane::MacButton*>(widget)) {
        button->performClick();
        return;
    }
    if (auto* control = dynamic_cast<ScalableSwitch*>(widget)) {
        control->toggleByUser();
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    if (widget->focusPolicy() & Qt::TabFocus) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(widget, &up);
        if (down.isAccepted())
            return;
    }
    sendClick(widget);
}

// The rows a list shows, top-down: its banner, then each section row, then the rows of an open section.
QList<QWidget*> shownRows(const CustomOutlineScrollView* tree) {
    QList<QWidget*> rows;
    if (QWidget* header = tree->headerView(); header && !header->isHidden() && header->height() > 0)
        rows.append(header);
    const auto& sections = tree->sectionViews();
    for (size_t s = 0; s < sections.size(); ++s) {
        if (sections[s] && !sections[s]->isHidden())
            rows.append(sections[s].data());
        if (!tree->isSectionExpanded(int64_t(s)))
            continue;
        for (const auto& [path, cell] : tree->rowCells())
            if (path.section == int64_t(s) && cell && !cell->isHidden())
                rows.append(cell.data());
    }
    return rows;
}

// A row of tabs' shown children, left to right whatever order they were made in.
QList<QWidget*> tabsShown(const QWidget* row) {
    QList<QWidget*> shown;
    for (QObject* child : row->children())
        if (auto* view = qobject_cast<QWidget*>(child); view && !view->isWindow() && !view->isHidden())
            shown.append(view);
    std::stable_sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return shown;
}

// A section row that opens rows below it.
std::optional<bool> sectionExpanded(const CustomOutlineBaseCellView* row, const CustomOutlineScrollView* tree) {
    if (!tree || row->indexPath.row != -1 || !tree->sectionHasRows(row->indexPath.section))
        return std::nullopt;
    return tree->isSectionExpanded(row->indexPath.section);
}

// A window is named by its title, else by the name given to it or to its page, else by its heading: the first text
// it shows.
QString windowName(const QWidget* window) {
    if (!window->windowTitle().isEmpty())
        return window->windowTitle();
    if (!window->accessibleName().isEmpty())
        return window->accessibleName();
    // A sheet holding one page is known by the page's name.
    for (const QObject* child : window->windowType() == Qt::Sheet ? window->children() : QObjectList())
        if (auto* page = qobject_cast<const QWidget*>(child);
            page && !page->isWindow() && !page->isHidden() && !page->accessibleName().isEmpty())
            return page->accessibleName();
    return innerTexts(window, 1);
}

class KitWidgetAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit KitWidgetAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // A pop-up's text is the choice it shows, as a screen reader reads a closed pop-up.
        if (type == QAccessible::TextInterface && kind() == Kind::popUp)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // ---- Children: a list's are its shown rows, a pop-up's its list; a row's parent is its list.
    int childCount() const override {
        switch (kind()) {
        case Kind::tree:
            return int(shownRows(static_cast<CustomOutlineScrollView*>(widget())).size());
        case Kind::popUp:
            return listOf(widget()) ? 1 : 0;
        case Kind::tabList:
            return int(tabsShown(widget()).size());
        default:
            return QAccessibleWidget::childCount();
        }
    }
    QAccessibleInterface* child(int index) const override {
        switch (kind()) {
        case Kind::tree: {
            const auto rows = shownRows(static_cast<CustomOutlineScrollView*>(widget()));
            return index >= 0 && index < rows.size() ? QAccessible::queryAccessibleInterface(rows.at(index)) : nullptr;
        }
        case Kind::popUp:
            return index == 0 && listOf(widget()) ? QAccessible::queryAccessibleInterface(listOf(widget())) : nullptr;
        case Kind::tabList: {
            const auto tabs = tabsShown(widget());
            return index >= 0 && index < tabs.size() ? QAccessible::queryAccessibleInterface(tabs.at(index)) : nullptr;
        }
        default:
            return QAccessibleWidget::child(index);
        }
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        switch (kind()) {
        case Kind::tree:
            return int(shownRows(static_cast<CustomOutlineScrollView*>(widget())).indexOf(child->object()));
        case Kind::popUp:
            return child->object() == listOf(widget()) ? 0 : -1;
        case Kind::tabList:
            return int(tabsShown(widget()).indexOf(child->object()));
        default:
            return QAccessibleWidget::indexOfChild(child);
        }
    }
    QAccessibleInterface* parent() const override {
        if (kind() == Kind::treeItem || kind() == Kind::header)
            if (auto* tree = treeOf(widget()))
                return QAccessible::queryAccessibleInterface(tree);
        return QAccessibleWidget::parent();
    }
    QAccessibleInterface* focusChild() const override {
        if (kind() == Kind::tree && widget()->hasFocus())
            for (QWidget* row : shownRows(static_cast<CustomOutlineScrollView*>(widget())))
                if (auto* cell = dynamic_cast<CustomOutlineBaseCellView*>(row); cell && cell->isSelected())
                    return QAccessible::queryAccessibleInterface(row);
        return QAccessibleWidget::focusChild();
    }

    // ---- Text: the pop-up's choice, read only.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString value = text(QAccessible::Value);
        if (endOffset < 0 || endOffset > value.size())
            endOffset = int(value.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return value.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(text(QAccessible::Value).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }

    // Looked up at every question: a view's kind can change after it is made (a button gets its action).
    [[nodiscard]] Kind kind() const { return kindOf(widget()).value_or(Kind::plain); }

    QAccessible::Role role() const override {
        switch (kind()) {
        case Kind::plain:
            return QAccessibleWidget::role();
        case Kind::button:
            return QAccessible::Button;
        case Kind::staticText:
            return QAccessible::StaticText;
        case Kind::checkBox:
            return QAccessible::CheckBox;
        case Kind::popUp:
            return QAccessible::ComboBox;
        case Kind::tree:
            return QAccessible::Tree;
        case Kind::treeItem:
            return QAccessible::TreeItem;
        case Kind::header:
            return QAccessible::Pane;
        case Kind::group:
            return QAccessible::Grouping;
        case Kind::separator:
            return QAccessible::Separator;
        case Kind::tab:
            return QAccessible::PageTab;
        case Kind::tabList:
            return QAccessible::PageTabList;
        case Kind::window:
            return isDialogWindow() ? QAccessible::Dialog : QAccessible::Window;
        }
        return QAccessible::Button;
    }

    // A window that belongs to another (a sheet, a popover, a window opened over the home window) is a dialog.
    [[nodiscard]] bool isDialogWindow() const {
        const QWidget* w = widget();
        const auto type = w->windowType();
        if (type == Qt::Dialog || type == Qt::Sheet || type == Qt::Popup || type == Qt::Tool)
            return true;
        if (w->windowModality() != Qt::NonModal)
            return true;
        return w->windowHandle() && w->windowHandle()->transientParent();
    }

    QString text(QAccessible::Text t) const override {
        QWidget* w = widget();
        if (t == QAccessible::Value) {
            if (kind() == Kind::popUp)
                if (auto* button = qobject_cast<QAbstractButton*>(w))
                    return button->text();
            return {};
        }
        if (t == QAccessible::Name && kind() == Kind::window)
            return windowName(w);
        if (t == QAccessible::Name && kind() == Kind::group)
            return w->accessibleName().isEmpty() ? innerTexts(w, 1) : w->accessibleName();
        if (kind() == Kind::separator)
            return {};
        if (t != QAccessible::Name || kind() == Kind::plain || kind() == Kind::header || kind() == Kind::tabList)
            return QAccessibleWidget::text(t);
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
        if (QWidget* label = labelOf(w)) {
            const QString labelText = shownText(label).simplified();
            if (!labelText.isEmpty())
                return labelText;
        }
        if (auto* field = dynamic_cast<const Ruvane::TextField*>(w))
            return field->stringValue();
        if (auto* button = dynamic_cast<const Ruvane::MacButton*>(w)) {
            const QString shown = button->attributedTitle().string().simplified();
            if (!shown.isEmpty())
                return shown;
            if (!button->title().simplified().isEmpty())
                return button->title().simplified();
        }
        if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
            return button->text();
        if (kind() == Kind::popUp || kind() == Kind::tree)
            return {};
        // An icon-only control is named by its tooltip, as the desktop names an icon-only toolbar item.
        if (kind() == Kind::button && !w->toolTip().isEmpty())
            return w->toolTip();
        const QString inside = innerTexts(w);
        return inside.isEmpty() ? w->toolTip() : inside;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        QWidget* w = widget();
        if (w->isVisible() && clippedAway(w)) {
            s.invisible = true;
            s.offscreen = true;
        }
        if (!isEnabledControl(w)) {
            s.disabled = true;
            s.focusable = false;
        }
        switch (kind()) {
        case Kind::checkBox:
            s.checkable = true;
            if (auto* toggle = dynamic_cast<ScalableSwitch*>(w))
                s.checked = toggle->isOn();
            else
                s.checked = dynamic_cast<AccessibleCheck*>(w)->isTicked();
            break;
        case Kind::popUp:
            s.hasPopup = true;
            s.expandable = true;
            s.expanded = listOf(w)->isVisible();
            s.collapsed = !s.expanded;
            break;
        case Kind::treeItem: {
            auto* row = static_cast<CustomOutlineBaseCellView*>(w);
            auto* tree = treeOf(w);
            s.selectable = true;
            s.selected = row->isSelected();
            // The list takes the keys; the chosen row is the one they act on.
            s.focusable = true;
            s.focused = s.selected && tree && tree->hasFocus();
            if (const auto open = sectionExpanded(row, tree)) {
                s.expandable = true;
                s.expanded = *open;
                s.collapsed = !*open;
            }
            break;
        }
        case Kind::window:
            // One window is active: the one with the keyboard.
            s.active = w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle();
            break;
        case Kind::tab:
            s.selectable = true;
            s.selected = dynamic_cast<AccessibleTab*>(w)->isShownTab();
            break;
        case Kind::staticText:
            s.focusable = false;
            s.readOnly = true;
            break;
        case Kind::button:
            if (auto* button = dynamic_cast<Ruvane::MacButton*>(w); button && button->isSelected()) {
                s.checkable = true;
                s.checked = true;
            }
            if (auto* bar = dynamic_cast<AccessibleDisclosure*>(w)) {
                s.expandable = true;
                s.expanded = bar->isDisclosed();
                s.collapsed = !s.expanded;
            }
            break;
        case Kind::tree:
        case Kind::plain:
        case Kind::header:
        case Kind::group:
        case Kind::separator:
        case Kind::tabList:
            break;
        }
        return s;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label)
            if (QWidget* label = labelOf(widget()))
                if (auto* iface = QAccessible::queryAccessibleInterface(label))
                    found.append({iface, QAccessible::Label});
        return found;
    }

    QStringList actionNames() const override {
        // A disabled control does nothing, as the toolkit's own controls say.
        if (!isEnabledControl(widget()))
            return {};
        switch (kind()) {
        case Kind::plain:
        case Kind::header:
        case Kind::group:
        case Kind::separator:
        case Kind::tabList:
        case Kind::staticText:
        case Kind::tree:
        case Kind::window:
            return {};
        case Kind::checkBox:
            return {toggleAction()};
        case Kind::popUp:
            return {pressAction(), showMenuAction()};
        default:
            return {pressAction()};
        }
    }

    void doAction(const QString& name) override {
        if (!actionNames().contains(name))
            return;
        press(widget());
    }
};

// A row of a kit pop-up's list, or a menu row named by its function. A pop-up's rows carry the checked state of the
// choice it shows.
class KitMenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KitMenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    bool isValid() const override { return menu_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return menu_ ? QAccessible::queryAccessibleInterface(menu_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString given = action_->property(kItemNameProperty).toString();
            return given.isEmpty() ? action_->text().section(QLatin1Char('\t'), 0, 0) : given;
        }
        if (t == QAccessible::Accelerator)
            return action_->text().section(QLatin1Char('\t'), 1);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || !menu_->isVisible())
            return {};
        const QRect local = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.invisible = !menu_->isVisible() || !action_->isVisible();
        s.disabled = !action_->isEnabled();
        s.focused = s.selected = menu_->isVisible() && menu_->activeAction() == action_;
        if (const QWidget* owner = popUpOwner()) {
            const auto* button = qobject_cast<const QAbstractButton*>(owner);
            s.checkable = true;
            s.checked = button && button->text() == action_->text();
        } else if (action_->isCheckable()) {
            s.checkable = true;
            s.checked = action_->isChecked();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() && action_->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid() || !action_->isEnabled())
            return;
        QPointer<QAction> action(action_);
        if (popUpOwner())
            menu_->hide();
        action->activate(QAction::Trigger);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    [[nodiscard]] QWidget* popUpOwner() const {
        return menu_ ? qobject_cast<QWidget*>(menu_->property(kListOwnerProperty).value<QObject*>()) : nullptr;
    }

    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// The application's root: its windows, as the toolkit lists them, and the popups open now, whose items would
// otherwise be out of reach.
class KitApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override { return int(topLevels().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto objects = topLevels();
        return index >= 0 && index < objects.size() ? QAccessible::queryAccessibleInterface(objects.at(index))
                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() ? int(topLevels().indexOf(child->object())) : -1;
    }

private:
    static QObjectList topLevels() {
        QObjectList list;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            const auto type = window->type();
            if (type == Qt::Desktop || (type == Qt::Popup && !window->isVisible()))
                continue;
            if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
                list.append(root->object());
        }
        return list;
    }
};

QAccessibleInterface* kitInterface(const QString&, QObject* object) {
    if (object && object == qApp)
        return new KitApplicationAccessible();
    if (auto* action = qobject_cast<QAction*>(object)) {
        auto* menu = qobject_cast<QMenu*>(action->parent());
        if (menu && (menu->property(kListOwnerProperty).value<QObject*>() ||
                     !action->property(kItemNameProperty).toString().isEmpty()))
            return new KitMenuItemAccessible(menu, action);
        return nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Every kit view gets the kit's interface, even while it is still being made: the toolkit keeps the first
    // interface it made for an object, and a view's constructor already sends it events.
    if (!dynamic_cast<Ruvane::View*>(widget) && !kindOf(widget))
        return nullptr;
    return new KitWidgetAccessible(widget);
}

// A toolkit control that the kit now describes (a pop-up, a view that acts on a click): the interface the toolkit
// made for it before, at its first event, is dropped so the next question gets the kit's.
void forgetToolkitInterface(QWidget* widget) {
    QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(widget);
    if (cached && !dynamic_cast<KitWidgetAccessible*>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

} // namespace

void KitAccessibility::install() {
    if (!qApp || qApp->property(kInstalledProperty).toBool())
        return;
    qApp->setProperty(kInstalledProperty, true);
    QAccessible::installFactory(&kitInterface);
}

void KitAccessibility::setLabel(QWidget* control, QWidget* label) {
    if (!control || !label)
        return;
    control->setProperty(kLabelProperty, QVariant::fromValue<QObject*>(label));
    if (auto* plain = qobject_cast<QLabel*>(label))
        plain->setBuddy(control);
    // The toolkit's own controls (fields) read their name here.
    control->setAccessibleName(shownText(label).simplified());
}

void KitAccessibility::setPopUp(QAbstractButton* button, QMenu* list) {
    if (!button || !list)
        return;
    button->setProperty(kPopUpProperty, QVariant::fromValue<QObject*>(list));
    list->setProperty(kListOwnerProperty, QVariant::fromValue<QObject*>(button));
    forgetToolkitInterface(button);
}

void KitAccessibility::setMenuItemName(QAction* item, const QString& name) {
    if (!item || item->property(kItemNameProperty).toString() == name)
        return;
    item->setProperty(kItemNameProperty, name);
    if (QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(item);
        cached && !dynamic_cast<KitMenuItemAccessible*>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    if (QAccessible::isActive()) {
        QAccessibleEvent event(item, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void KitAccessibility::enabledChanged(QWidget* control) {
    if (!control || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

void KitAccessibility::checkedChanged(QWidget* control) {
    if (!control || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

void KitAccessibility::expandedChanged(QWidget* control) {
    if (!control || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

void KitAccessibility::rowChosen(QWidget* row) {
    if (!row || !QAccessible::isActive())
        return;
    auto* tree = treeOf(row);
    if (!tree)
        return;
    QAccessibleEvent selected(row, QAccessible::Selection);
    QAccessible::updateAccessibility(&selected);
    if (!tree->hasFocus())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
    const int index = list ? list->indexOfChild(QAccessible::queryAccessibleInterface(row)) : -1;
    if (index < 0)
        return;
    QAccessibleEvent descendant(tree, QAccessible::ActiveDescendantChanged);
    descendant.setChild(index);
    QAccessible::updateAccessibility(&descendant);
    QAccessibleEvent focus(row, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void KitAccessibility::setButton(QWidget* view) {
    if (!view)
        return;
    view->setProperty(kButtonProperty, true);
    forgetToolkitInterface(view);
}
