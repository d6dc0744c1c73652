// What a desktop theme does to a running program's look, one thing at a time, on a window on screen and on one not
// yet shown: the light look is set back, and every widget shows it.

#include "Common/UI/LightAppearance.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// The two-colour constructor takes a button and a window colour and derives the other roles from
// them. The four roles set afterwards replace derived values, so text, base and tooltip colours
// are fixed by hand.
QPalette darkPalette() {
    QPalette dark(QColor("#3a1f2e"), QColor("#2b1a36"));
    dark.setColor(QPalette::WindowText, QColor("#d6e8a1"));
    dark.setColor(QPalette::Text, QColor("#e1f2a7"));
    dark.setColor(QPalette::Base, QColor("#16261d"));
    dark.setColor(QPalette::ToolTipBase, QColor("#33172a"));
    return dark;
}

// Sets the three things faults() compares: family, size and slant. The slant still shows up where
// this family is not installed and Qt falls back to another one.
QFont desktopFont() {
    QFont font(QStringLiteral("DejaVu Serif"), 19);
    font.setItalic(true);
    return font;
}

// A window of the kinds of widgets a theme gives palettes and fonts to by class.
std::unique_ptr<QWidget> makeWindow() {
    // The layout gives each widget added to it the window as parent, so the returned pointer alone
    // frees the whole tree.
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLabel(QStringLiteral("Label")));
    layout->addWidget(new QPushButton(QStringLiteral("Button")));
    layout->addWidget(new QLineEdit(QStringLiteral("Field")));
    // A tree brings its own header and viewport as child widgets, so the item view and header
    // palettes set by class have something to act on.
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Name")});
    tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Row")}));
    layout->addWidget(tree);
    window->resize(240, 260);
    return window;
}

// Handling one posted event can post another, as palette, font and style changes do, so a single
// turn might stop halfway through the chain. Three turns follow such events through.
void settle() {
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

struct ThemeAction {
    const char* name;
    std::function<void()> act;
};

class LightAppearanceTest : public testing::Test {
protected:
    // Runs once for the suite, and application settings are shared by its tests: each theme action
    // starts from whatever the one before it left behind.
    static void SetUpTestSuite() { LightAppearance::install(*qApp); }
    void SetUp() override { settle(); }
    void TearDown() override { settle(); }

    // What differs from the light look, widget by widget.
    static std::vector<std::string> faults(QWidget& window) {
        // Gathers every kind of difference instead of stopping at the first, so one failure shows
        // how far the look went wrong. An empty result means the light look holds.
        std::vector<std::string> found;
        const QPalette light = LightAppearance::palette();
        // QFontInfo describes the font really used after matching, so both sides are compared as
        // resolved and not as requested.
        const QFontInfo lightFont(LightAppearance::font());
        if (!qApp->styleSheet().isEmpty())
            found.push_back("the application has a style sheet");
        // A proxy style may wrap the real one, so the name is read from its base. Only one layer
        // of wrapping is taken off.
        const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
        const QStyle* base = proxy ? proxy->baseStyle() : QApplication::style();
        if (base->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
            found.push_back("the style is " + base->name().toStdString());
        if (QToolTip::palette().color(QPalette::ToolTipBase) != light.color(QPalette::ToolTipBase))
            found.push_back("the tooltips' palette");
        // findChildren() searches all levels but leaves out the window itself, hence the prepend.
        QList<QWidget*> widgets = window.findChildren<QWidget*>();
        widgets.prepend(&window);
        for (QWidget* widget : widgets) {
            std::string name = typeid(*widget).name();
            if (const QWidget* parent = widget->parentWidget())
                name += std::string(" in ") + typeid(*parent).name();
            // The break keeps a widget to one palette entry at most, for the first role that
            // differs.
            for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                    QPalette::Button, QPalette::ButtonText, QPalette::ToolTipBase})
                if (widget->palette().color(role) != light.color(role)) {
                    found.push_back(name + ": palette role " + std::to_string(role));
                    break;
                }
            const QFontInfo shown(widget->font());
            if (shown.family() != lightFont.family() || shown.pixelSize() != lightFont.pixelSize() || shown.italic())
                found.push_back(name + ": font " + widget->font().toString().toStdString());
        }
        return found;
    }
};

TEST_F(LightAppearanceTest, WhatADesktopThemeDoesIsSetBackOnWindowsShownAndNotYetShown) {
    const ThemeAction actions[] = {
        {"an application palette", [] { QApplication::setPalette(darkPalette()); }},
        {"palettes for widget classes",
         [] {
             // A palette set for a class takes precedence over the application's palette for
             // widgets of that class, so putting back the application palette alone would not undo
             // these.
             for (const char* name : {"QAbstractButton", "QLabel", "QLineEdit", "QAbstractItemView", "QHeaderView"})
                 QApplication::setPalette(darkPalette(), name);
         }},
        {"an application font", [] { QApplication::setFont(desktopFont()); }},
        {"a style (which brings the theme's fonts per widget class)",
         [] { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows"))); }},
        {"a tooltip palette, then the theme's change told to every widget",
         [] {
             QToolTip::setPalette(darkPalette());
             for (QWidget* widget : QApplication::allWidgets()) {
                 // sendEvent() delivers before it returns, so the event can live on the stack.
                 // Each widget gets a fresh one, with no accepted flag carried over.
                 QEvent change(QEvent::ThemeChange);
                 QCoreApplication::sendEvent(widget, &change);
             }
         }},
    };
    // Two window states times five actions make ten cases. In the second state the action comes
    // before the window's first show, when its widgets have not been polished yet.
    for (const bool shown : {true, false}) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(action.name) + (shown ? ", window shown" : ", window not yet shown"));
            auto window = makeWindow();
            if (shown) {
                window->show();
                settle();
            }
            action.act();
            settle();
            if (!shown) {
                window->show();
                settle();
            }
            const auto found = faults(*window);
            std::string listed;
            for (const auto& fault : found)
                listed += "\n  " + fault;
            EXPECT_TRUE(found.empty()) << listed;
        }
    }
}

// The popup menus (the tray's among them), made after the theme gave menus a palette of their own, are light.
TEST_F(LightAppearanceTest, AMenuMadeAfterADesktopsMenuPaletteIsLight) {
    // The class palette is set before any QMenu exists here, and settling gives the light look
    // time to come back. The menu is never shown: its palette and font are read as constructed.
    QApplication::setPalette(darkPalette(), "QMenu");
    settle();
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    EXPECT_EQ(menu.palette().color(QPalette::Window), LightAppearance::palette().color(QPalette::Window));
    EXPECT_EQ(QFontInfo(menu.font()).family(), QFontInfo(LightAppearance::font()).family());
    EXPECT_FALSE(QFontInfo(menu.font()).italic());
}

} // namespace
