#include "AppDelegate/AppDelegate.h"
#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Common/LanguageHelper.h"
#include "Common/Log/Log.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Extension/RawEnum.h"

#include <algorithm>

namespace {

// The printed form of an argument list: ["a", "b"].
std::string printed(const std::vector<std::string>& arguments) {
    std::string text = "[";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i)
            text += ", ";
        text += '"' + arguments[i] + '"';
    }
    return text + "]";
}

// Splits a UTF-8 text into its characters (code points); a malformed byte stands alone.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> result;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + length > text.size())
            length = 1;
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

} // namespace

bool AppDelegate::hasStartupArgument(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "-startup") != arguments.end();
}

std::optional<std::string> AppDelegate::remaskedPhoneNumber(const std::string& phoneNumber) {
    const auto chars = characters(phoneNumber);
    if (std::count(chars.begin(), chars.end(), "*") != 4 || phoneNumber.find("****") == std::string::npos)
        return phoneNumber;
    if (chars.size() < 9)
        return std::nullopt;
    std::string masked;
    for (size_t i = 0; i < chars.size(); ++i)
        masked += (i >= 3 && i < 9) ? std::string("*") : chars[i];
    return masked;
}

void AppDelegate::applicationWillFinishLaunching() {
    Log::info("app-applicationWillFinishLaunching");
}

void AppDelegate::applicationDidFinishLaunching(const std::vector<std::string>& arguments) {
    if (services_.setUpLogging)
        services_.setUpLogging();
    if (services_.languageHelper)
        services_.languageHelper->setLanguage(LanguageType::english);
    application_->setLightAppearance();
    initStreamer();
    startUp = hasStartupArgument(arguments);
    Log::info(printed(arguments));

    if (auto* user = services_.userManager; user && user->token.get() && !AppInfo::localIsSameProductLine())
        user->clearSignedInUser();

    Log::info("Channel-PackageChannel:" + AppInfo::packageChannel().value_or(""));
    Log::info("Channel-SaveChannel:" + AppInfo::savedChannel().value_or(""));
    Log::info("Channel-Last:" + AppInfo::channel());
    Log::info("Productline:" + std::string(rawValue(AppInfo::productLine())));

    setupThirdParty();
    initDevice();
    if (services_.uploadNetworkInfoForWakeOnLan)
        services_.uploadNetworkInfoForWakeOnLan();
    reportLaunchEvents();
    setupMainMenu();
    setupStatusItem();

    if (startUp) {
        setupRootWindow(false);
        application_->setActivationPolicy(ActivationPolicy::accessory);
        keepMainWindowReachable();
    } else {
        update(true);
    }

    if (auto* parameters = services_.onlineParameters) {
        parameters->fetchingAppLaunchOnlineParameter();
        parameters->scheduleConfigTimer();
    }
    if (services_.networkMonitor)
        services_.networkMonitor->startMonitoring();
    dataEvent("auto_run", {{"enable", services_.launchAtLogin ? services_.launchAtLogin() : false}});
    Log::debug("no DEBUG");
}

void AppDelegate::initStreamer() {
    Log::debug("streamer-streamerLogPath-" + streamerLogPath);
    Log::debug("streamer-controlledLogPath-" + controlledLogPath);
    Log::debug("streamer-configPath-" + streamerConfigPath);
    const auto& engine = services_.engine;
    if (engine.initialize)
        (void)engine.initialize(streamerLogPath, controlledLogPath, streamerConfigPath);
    if (engine.setLogHandlers) {
        engine.setLogHandlers([](const std::string& line) { Log::verbose("streamer-verbose:" + line); },
                              [](const std::string& line) { Log::debug("streamer-debug:" + line); },
                              [](const std::string& line) { Log::info("streamer-info:" + line); });
    }
}

void AppDelegate::initDevice() {
    if (!services_.initDevice)
        return;
    auto request = services_.initDevice;
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    retry(3, 4.0, nullptr, [request] {
        return request();
    }).observe([owner](const Promise<DeviceInitResponse>::Result& result) {
        auto delegate = owner.lock();
        if (!delegate)
            return;
        if (result.index() == 0) {
            DeviceInfo::setDeviceID(std::get<0>(result).deviceID);
            delegate->heartBeatTick();
            delegate->checkActiveHeartbeat();
            return;
        }
        const Error& error = std::get<1>(result);
        delegate->dataEvent("bind_device_fail", {}, error);
        Log::error(error.description());
    });
}

void AppDelegate::reportLaunchEvents() {
    if (services_.analytics.refreshReportLimits)
        services_.analytics.refreshReportLimits();
    dataEvent("launch_app");

    if (auto* user = services_.userManager) {
        if (user->isFirstLaunchApp.get()) {
            user->isFirstLaunchApp.set(false);
            report("event_device_activation");
        }
        if (const auto phoneNumber = user->phoneNumber.get()) {
            const auto remasked = remaskedPhoneNumber(*phoneNumber);
            if (remasked != phoneNumber)
                user->phoneNumber.set(remasked);
        }
    }

    if (services_.analytics.launchEvent && services_.analytics.push) {
        auto [name, params] = services_.analytics.launchEvent();
        services_.analytics.push(name, params);
    }
}
