#include "Pindle/Base/KeychainHelper.h"

#include "Common/Tools/JsonNode.h"
#include "Common/Tools/JsonWriter.h"
#include "Platform/Bundle.h"
#include "Platform/Keychain.h"

namespace Pindle {

namespace {

// Items hold a JSON value: a string, or an object of strings.
std::optional<std::string> encode(const KeychainHelper::Value& value) {
    json::Writer writer;
    if (const auto* text = std::get_if<std::string>(&value)) {
        writer.string(*text);
    } else {
        writer.startObject();
        for (const auto& [key, entry] : std::get<std::map<std::string, std::string>>(value)) {
            writer.key(key);
            writer.string(entry);
        }
        writer.endObject();
    }
    if (writer.failure())
        return std::nullopt;
    return writer.take();
}

std::optional<KeychainHelper::Value> decode(std::string_view bytes) {
    auto document = json::Document::parse(bytes);
    if (!document.ok())
        return std::nullopt;
    const json::Node root = document->root();
    if (auto text = root.stringValue())
        return std::optional<KeychainHelper::Value>(std::in_place, std::in_place_index<0>, *text);
    if (!root.isObject())
        return std::nullopt;
    std::map<std::string, std::string> map;
    for (size_t i = 0; i < root.size(); ++i) {
        auto entry = root.memberValue(i).stringValue();
        if (!entry)
            return std::nullopt;
        map[std::string(root.memberName(i))] = std::string(*entry);
    }
    return std::optional<KeychainHelper::Value>(std::in_place, std::in_place_index<1>, std::move(map));
}

} // namespace

std::string KeychainHelper::service() {
    std::string identifier = Bundle::main()->bundleIdentifier();
    return identifier.empty() ? "com.sdk.pindle" : identifier;
}

std::optional<KeychainHelper::Value> KeychainHelper::read(const std::string& key) {
    auto data = readData(key);
    return data ? decode(*data) : std::nullopt;
}

bool KeychainHelper::save(const Value& value, const std::string& key) {
    auto data = encode(value);
    return data && saveData(*data, key);
}

std::optional<std::string> KeychainHelper::readData(const std::string& key) {
    auto keychain = Keychain::shared();
    return keychain ? keychain->read(service(), key) : std::nullopt;
}

bool KeychainHelper::saveData(const std::string& data, const std::string& key) {
    auto keychain = Keychain::shared();
    if (!keychain)
        return false;
    (void)keychain->remove(service(), key);
    return keychain->save(service(), key, data);
}

} // namespace Pindle
