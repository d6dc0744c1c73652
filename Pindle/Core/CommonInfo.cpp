#include "Pindle/Core/CommonInfo.h"

#include "Common/Common/DeviceInfo.h"
#include "Pindle/Base/DeviceInfo.h"
#include "Pindle/Base/KeychainHelper.h"
#include "Pindle/Core/Pindle.h"
#include "Platform/Bundle.h"
#include "Platform/Clock.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"

#include <cmath>
#include <limits>

namespace Pindle {

namespace {

constexpr const char* kFirstOpenKey = "com.pindle.ud.firstOpenTs";

std::int64_t firstOpenTime() {
    auto preferences = Preferences::standard();
    if (auto value = preferences->value(kFirstOpenKey)) {
        if (const auto* integer = value->integer())
            return *integer;
        if (const auto* real = value->real(); real && std::isfinite(*real) && std::fabs(*real) < 9.2e18)
            return static_cast<std::int64_t>(*real);
    }
    const std::int64_t now = currentMilliseconds();
    preferences->set(kFirstOpenKey, PreferenceValue(now));
    return now;
}

} // namespace

std::int64_t currentMilliseconds() {
    return std::llround(Clock::current().wallTime() * 1000.0);
}

std::string newUUID() {
    return ::DeviceInfo::randomUUID();
}

std::string deviceIdentifier() {
    if (auto stored = KeychainHelper::read(KeychainHelper::deviceIDKey)) {
        if (const auto* text = std::get_if<std::string>(&*stored); text && !text->empty())
            return *text;
    }
    std::string identifier = newUUID();
    (void)KeychainHelper::save(identifier, KeychainHelper::deviceIDKey);
    return identifier;
}

std::string localeIdentifier() {
    const Locale locale = Locale::current();
    if (!locale.languageCode)
        return "en_US_POSIX";
    return *locale.languageCode + (locale.regionCode ? "_" + *locale.regionCode : std::string());
}

CommonInfo CommonInfo::make() {
    CommonInfo info;
    info.timestamp = currentMilliseconds();
    info.unique_id = newUUID();
    info.systemVersion = DeviceInfo::systemVersion();
    auto bundle = Bundle::main();
    info.appVersion = bundle->versionCode();
    info.appVersionCode = bundle->versionName().value_or("");
    if (!bundle->bundleIdentifier().empty())
        info.bundleID = bundle->bundleIdentifier();
    info.channel = Pindle::channel().value_or("app_store");
    info.locale = localeIdentifier();
    info.product = DeviceInfo::productName();
    info.resolution = DeviceInfo::resolutionText();
    info.screenSize = DeviceInfo::screenSizeText();
    info.jailbroken = DeviceInfo::jailbrokenFlag();
    info.deviceID = deviceIdentifier();
    info.oaid = "";
    info.initTimestamp = firstOpenTime();
    return info;
}

void CommonInfo::encode(AnyValue::Map& into) const {
    auto put = [&](const char* key, const auto& value) { into.insert_or_assign(key, AnyValue(value)); };
    auto putOptional = [&](const char* key, const auto& value) {
        if (value)
            into.insert_or_assign(key, AnyValue(*value));
    };
    put("project", project);
    put("secret", secret);
    put("source", source);
    put("timestamp", timestamp);
    put("event", event);
    put("unique_id", unique_id);
    put("__system_type", systemType);
    put("__system_version", systemVersion);
    putOptional("__app_version", appVersion);
    put("__app_version_code", appVersionCode);
    put("__device_id", deviceID);
    putOptional("__bundle_id", bundleID);
    put("__channel", channel);
    putOptional("__locale", locale);
    putOptional("__oaid", oaid);
    putOptional("__product", product);
    putOptional("__resolution", resolution);
    putOptional("__screen_size", screenSize);
    putOptional("__jailbroken", jailbroken);
    putOptional("__init_timestamp", initTimestamp);
    putOptional("__operator", operatorName);
}

} // namespace Pindle
