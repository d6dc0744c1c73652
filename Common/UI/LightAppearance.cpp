#include "Common/UI/LightAppearance.h"

#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <array>
#include <utility>

namespace {

// Fusion in the light palette, with the text fields' clear button drawn at the screen's pixel ratio rather than
// the toolkit's 16-pixel bitmap.
class ProgramStyle final : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        return icon == SP_LineEditClearButton ? assetIcon("common_close_icon_normal")
                                              : QProxyStyle::standardIcon(icon, option, widget);
    }
    QPalette standardPalette() const override { return LightAppearance::palette(); }
};

// The roles the look sets; NoRole is no colour anything draws with.
constexpr std::array kRoles = {
    QPalette::WindowText,    QPalette::Button,
    QPalette::Light,         QPalette::Midlight,
    QPalette::Dark,          QPalette::Mid,
    QPalette::Text,          QPalette::BrightText,
    QPalette::ButtonText,    QPalette::Base,
    QPalette::Window,        QPalette::Shadow,
    QPalette::Highlight,     QPalette::HighlightedText,
    QPalette::Link,          QPalette::LinkVisited,
    QPalette::AlternateBase, QPalette::ToolTipBase,
    QPalette::ToolTipText,   QPalette::PlaceholderText,
};
constexpr std::array kGroups = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// The widget classes a platform theme may give a palette or a font of their own.
constexpr const char* kPaletteClasses[] = {
    "QToolButton",      "QAbstractButton", "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",         "QLabel",    "QGroupBox",    "QMenu",       "QMenuBar",
    "QTextEdit",        "QTextControl",    "QLineEdit", "QComboBox",
};
constexpr const char* kFontClasses[] = {
    "QMenu",       "QMenuBar",    "QMenuItem",    "QMessageBox",           "QLabel",
    "QTipLabel",   "QTitleBar",   "QStatusBar",   "QMdiSubWindowTitleBar", "QDockWidgetTitle",
    "QPushButton", "QCheckBox",   "QRadioButton", "QToolButton",           "QAbstractItemView",
    "QListView",   "QHeaderView", "QListBox",     "QComboMenuItem",        "QComboLineEdit",
    "QSmallFont",  "QMiniFont",
};

bool samePalette(const QPalette& a, const QPalette& b) {
    for (const auto group : kGroups)
        for (const auto role : kRoles)
            if (a.brush(group, role) != b.brush(group, role))
                return false;
    return true;
}

bool isProgramStyle(const QStyle* style) {
    return dynamic_cast<const ProgramStyle*>(style) != nullptr;
}

// The light look's changes to the application; true when something had to change.
bool enforce() {
    bool changed = false;
    if (!qApp->styleSheet().isEmpty()) {
        qApp->setStyleSheet(QString());
        changed = true;
    }
    if (!isProgramStyle(QApplication::style())) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            QApplication::setStyle(new ProgramStyle(fusion));
            changed = true;
        }
    }
    const QPalette light = LightAppearance::palette();
    if (!samePalette(QGuiApplication::palette(), light)) {
        QApplication::setPalette(light);
        changed = true;
    }
    for (const char* name : kPaletteClasses) {
        if (!samePalette(QApplication::palette(name), light)) {
            QApplication::setPalette(light, name);
            changed = true;
        }
    }
    const QFont font = LightAppearance::font();
    bool fontsDiffer = QGuiApplication::font() != font;
    for (const char* name : kFontClasses)
        fontsDiffer = fontsDiffer || QApplication::font(name) != font;
    if (fontsDiffer) {
        // Also empties the fonts the theme gave widget classes.
        QApplication::setFont(font);
        changed = true;
    }
    const QPalette tips = LightAppearance::toolTipPalette();
    if (!samePalette(QToolTip::palette(), tips)) {
        QToolTip::setPalette(tips);
        changed = true;
    }
    return changed;
}

// Widgets that resolved a palette or font while the theme's was in force take the light one again; windows not yet
// on screen hear it too.
void tellEveryWidget() {
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        QEvent palette(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(widget, &palette);
        QEvent font(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(widget, &font);
    }
}

class AppearanceKeeper final : public QObject {
public:
    explicit AppearanceKeeper(QApplication& application) : QObject(&application) {
        application.installEventFilter(this);
        // A theme's first settings come on the first turn of the event loop, some (a style sheet) without a word
        // to anyone while no widget exists yet.
        later();
    }

    void keep() {
        if (applying_)
            return;
        applying_ = true;
        const bool changed = enforce();
        applying_ = false;
        if (changed || themeChanged_)
            tellEveryWidget();
        themeChanged_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
        case QEvent::ApplicationFontChange:
            // The application hears these once per change, before its widgets: set back at once, they never see
            // the theme's.
            if (watched == qApp)
                keep();
            break;
        case QEvent::ThemeChange:
            themeChanged_ = true;
            later();
            break;
        case QEvent::StyleChange:
            if (!applying_ && !isProgramStyle(QApplication::style()))
                later();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A theme sends these to one widget after another while it changes the style: the look is set back once it
    // is done.
    void later() {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            keep();
        });
    }

    bool applying_ = false;
    bool pending_ = false;
    bool themeChanged_ = false;
};

QPointer<AppearanceKeeper>& keeper() {
    static QPointer<AppearanceKeeper> installed;
    return installed;
}

} // namespace

namespace LightAppearance {

QPalette palette() {
    QPalette palette;
    const std::pair<QPalette::ColorRole, const ColorAsset*> roles[] = {
        {QPalette::WindowText, &Colors::color_common_text},
        {QPalette::Button, &Colors::White},
        {QPalette::Light, &Colors::White},
        {QPalette::Midlight, &Colors::N600},
        {QPalette::Dark, &Colors::N400},
        {QPalette::Mid, &Colors::N500},
        {QPalette::Text, &Colors::color_common_text},
        {QPalette::BrightText, &Colors::White},
        {QPalette::ButtonText, &Colors::color_common_text},
        {QPalette::Base, &Colors::White},
        {QPalette::Window, &Colors::color_bg_1},
        {QPalette::Shadow, &Colors::Black_20},
        {QPalette::Highlight, &Colors::Brand_Brand1},
        {QPalette::HighlightedText, &Colors::White},
        {QPalette::Link, &Colors::Brand_Brand1},
        {QPalette::LinkVisited, &Colors::Brand_Brand2},
        {QPalette::AlternateBase, &Colors::N600},
        {QPalette::ToolTipBase, &Colors::White},
        {QPalette::ToolTipText, &Colors::color_common_text},
        {QPalette::PlaceholderText, &Colors::color_login_input_holder_title},
    };
    for (const auto& [role, asset] : roles)
        palette.setColor(role, asset->color());
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        palette.setColor(QPalette::Disabled, role, Colors::N400.color());
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Colors::N500.color());
    return palette;
}

QPalette toolTipPalette() {
    QPalette tips = palette();
    for (const auto group : kGroups) {
        tips.setColor(group, QPalette::Window, Colors::White.color());
        tips.setColor(group, QPalette::WindowText, Colors::color_common_text.color());
    }
    return tips;
}

QFont font() {
    return appFont(13);
}

void apply() {
    if (keeper())
        keeper()->keep();
    else
        (void)enforce();
}

void install(QApplication& application) {
    if (!keeper() || keeper()->parent() != &application)
        keeper() = new AppearanceKeeper(application);
    apply();
}

} // namespace LightAppearance
