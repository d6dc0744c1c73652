#include "AppDelegate/InterfaceProgramWiring.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/UI/LightAppearance.h"
#include "Common/UI/PageViewReporting.h"
#include "Dravin/ImageURL.h"
#include "Extension/TextFieldShortcuts.h"
#include "Pindle/Base/DeviceInfo.h"
#include "Quillet/FeedbackClientInfo.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace {

constexpr const char* kFollowerProperty = "velkorFollowsMainScreen";

void tellMainScreen(const QScreen* screen) {
    if (!screen) {
        Pindle::DeviceInfo::setMainScreen(std::nullopt);
        Quillet::FeedbackClientInfo::setMainScreen(std::nullopt);
        Dravin::setMainScreenScale(std::nullopt);
        return;
    }
    const QRect frame = screen->geometry();
    const double scale = screen->devicePixelRatio();
    Pindle::DeviceInfo::setMainScreen(Pindle::MainScreen{double(frame.width()), double(frame.height()), scale});
    Quillet::FeedbackClientInfo::setMainScreen(
        Quillet::FeedbackClientInfo::Screen{double(frame.width()), double(frame.height()), scale});
    Dravin::setMainScreenScale(scale);
}

// Follows the primary screen: another screen becoming primary, or the primary one changing size or density.
class MainScreenFollower final : public QObject {
public:
    explicit MainScreenFollower(QApplication& application) : QObject(&application) {
        connect(&application, &QGuiApplication::primaryScreenChanged, this, &MainScreenFollower::follow);
        follow(QGuiApplication::primaryScreen());
    }

private:
    void follow(QScreen* screen) {
        if (screen_)
            disconnect(screen_, nullptr, this, nullptr);
        screen_ = screen;
        if (screen) {
            connect(screen, &QScreen::geometryChanged, this, [this] { tellMainScreen(screen_); });
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { tellMainScreen(screen_); });
        }
        tellMainScreen(screen);
    }

    QPointer<QScreen> screen_;
};

} // namespace

void InterfaceProgramWiring::install(QApplication& application) {
    // Before the first turn of the event loop: a desktop theme puts its palette on an application that has set none
    // of its own there.
    LightAppearance::install(application);
    PageViewReporting::setReporter([](const std::string& eventId, const PageViewReporting::Params& params) {
        std::vector<StatisticsParam> converted;
        for (const auto& [key, value] : params)
            converted.push_back({StatisticParamKey(key), Morvith::AnyValue(value)});
        StatisticsEvent::report(eventId, converted);
    });
    if (!application.property(kFollowerProperty).toBool()) {
        application.setProperty(kFollowerProperty, true);
        new MainScreenFollower(application);
    }
    installTextFieldShortcutsEverywhere(application);
}
