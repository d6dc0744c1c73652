#include "Common/UI/KitAccessibility.h"

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Common/UI/ScalableSwitch.h"
#include "Ruvane/ImageButton.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/TextField.h"

#include <QAbstractButton>
#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

constexpr const char* kLabelProperty = "velkorAccessibleLabel";
constexpr const char* kPopUpProperty = "velkorAccessiblePopUp";
constexpr const char* kButtonProperty = "velkorAccessibleButton";
constexpr const char* kInstalledProperty = "velkorKitAccessibility";

// `plain`: a kit view that is no control (a container, a picture); it reads as the toolkit's own widgets do.
enum class Kind { plain, button, staticText, checkBox, popUp, tree, treeItem, tab };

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

// The texts a view shows inside it, in the order they were made; hidden ones are not read.
QString innerTexts(const QWidget* view) {
    QStringList texts;
    const auto children = view->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (child->isHidden() || child->isWindow())
            continue;
        const QString text = shownText(child).simplified();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(QStringLiteral(", "));
}

std::optional<Kind> kindOf(const QWidget* widget) {
    if (dynamic_cast<const AccessibleTab*>(widget))
        return Kind::tab;
    if (listOf(widget))
        return Kind::popUp;
    if (dynamic_cast<const ScalableSwitch*>(widget))
        return Kind::checkBox;
    if (auto* button = dynamic_cast<const Ruvane::MacButton*>(widget))
        return button->targetActions().count() == 0 ? Kind::staticText : Kind::button;
    if (dynamic_cast<const Ruvane::TextField*>(widget))
        return Kind::staticText;
    if (dynamic_cast<const CustomOutlineScrollView*>(widget))
        return Kind::tree;
    if (dynamic_cast<const CustomOutlineBaseCellView*>(widget))
        return Kind::treeItem;
    if (dynamic_cast<const Ruvane::ImageButton*>(widget) || widget->property(kButtonProperty).toBool())
        return Kind::button;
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
void press(QWidget* widget) {
    if (!widget->isEnabled())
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

class KitWidgetAccessible final : public QAccessibleWidget {
public:
    explicit KitWidgetAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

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
        case Kind::tab:
            return QAccessible::PageTab;
        }
        return QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
        QWidget* w = widget();
        if (t == QAccessible::Value) {
            if (kind() == Kind::popUp)
                if (auto* button = qobject_cast<QAbstractButton*>(w))
                    return button->text();
            return {};
        }
        if (t != QAccessible::Name || kind() == Kind::plain)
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
        switch (kind()) {
        case Kind::checkBox:
            s.checkable = true;
            s.checked = static_cast<ScalableSwitch*>(w)->isOn();
            break;
        case Kind::popUp:
            s.hasPopup = true;
            s.expandable = true;
            s.expanded = listOf(w)->isVisible();
            s.collapsed = !s.expanded;
            break;
        case Kind::treeItem:
            s.selectable = true;
            s.selected = static_cast<CustomOutlineBaseCellView*>(w)->isSelected();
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
            break;
        case Kind::tree:
        case Kind::plain:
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
        if (!widget()->isEnabled())
            return {};
        switch (kind()) {
        case Kind::plain:
        case Kind::staticText:
        case Kind::tree:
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
    forgetToolkitInterface(button);
}

void KitAccessibility::setButton(QWidget* view) {
    if (!view)
        return;
    view->setProperty(kButtonProperty, true);
    forgetToolkitInterface(view);
}
