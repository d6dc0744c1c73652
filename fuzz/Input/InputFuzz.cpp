// Fuzz target of the input conversion: any captured text, from any source platform, against ordinary and
// degenerate display geometry. Every answer must be empty or one JSON object with a string "action" and only
// finite numbers; an absolute position inside a set region must lie within it.
//
// An input that starts with 0xFF carries its own geometry for the session handle (sizes, scale and viewport as
// raw doubles and integers) ahead of the text.
#include "Input/Core/InputManager.h"
#include "Input/Core/PlatformNumber.h"
#include "Input/InputManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <rapidjson/document.h>
#include <string_view>

namespace {

using input::DisplaySize;
using input::Point;

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

struct Geometry {
    DisplaySize display;
    bool hasRegion;
    int32_t left, top, right, bottom;
};

const Geometry kGeometries[] = {
    {{1920, 1080}, true, 0, 0, 1920, 1080},
    {{1920, 1080}, true, 100, 50, 1100, 650},
    {{1000, 500}, false, 0, 0, 0, 0},
    {{0, 0}, false, 0, 0, 0, 0},
    {{-5, 7}, false, 0, 0, 0, 0},
    {{1920, 1080}, true, 10, 10, 10, 10},
    {{1920, 1080}, true, 500, 500, 100, 100},
    {{kMax, kMax}, true, kMin + 1, kMin + 1, kMax, kMax},
    {{1, 1}, false, 0, 0, 0, 0},
};

void fail(const char* what, std::string_view output) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(output.size()), output.data());
    std::abort();
}

void check(std::string_view output, bool regionIsUsable) {
    if (output.empty())
        return;
    rapidjson::Document document;
    document.Parse(output.data(), output.size());
    if (document.HasParseError() || !document.IsObject() || document.MemberCount() == 0)
        fail("not one JSON object", output);
    const rapidjson::Value& root = document;
    const rapidjson::Value& first = root.MemberBegin()->name;
    const rapidjson::Value& action = root.MemberBegin()->value;
    if (std::string_view(first.GetString(), first.GetStringLength()) != "action" || !action.IsString())
        fail("\"action\" is not the first member or not a string", output);
    for (auto member = root.MemberBegin(); member != root.MemberEnd(); ++member) {
        if (member->value.IsNumber() && !std::isfinite(member->value.GetDouble()))
            fail("number that is not finite", output);
    }
    if (regionIsUsable && std::string_view(action.GetString()) == "mouse_move_absolute") {
        for (const char* name : {"abs_x", "abs_y"}) {
            const double value = root[name].GetDouble();
            if (value < 0.0 || value > 1.0)
                fail("absolute position outside the region", output);
        }
    }
}

input::InputManager& manager() {
    static input::InputManager instance;
    return instance;
}

struct Session {
    int32_t sources[4];
    int32_t target;
};

const Session& session() {
    static const Session devices = [] {
        Session s{};
        for (int32_t platform = 0; platform < 4; ++platform)
            s.sources[platform] = manager().RegisterDevice(true, platform);
        s.target = manager().RegisterDevice(false, input::kPlatformWindows);
        return s;
    }();
    return devices;
}

void fuzzText(std::string_view text) {
    const Session& devices = session();
    for (const Geometry& geometry : kGeometries) {
        for (int32_t source : devices.sources) {
            manager().SetDisplayInfo(source, geometry.display, geometry.display);
            if (geometry.hasRegion) {
                manager().SetClickableRegion(
                    source, Point{geometry.left, geometry.top}, Point{geometry.right, geometry.top},
                    Point{geometry.right, geometry.bottom}, Point{geometry.left, geometry.bottom});
            } else {
                manager().SetClickableRegion(source, {}, {}, {}, {});
            }
            const bool regionIsUsable =
                geometry.hasRegion && geometry.right > geometry.left && geometry.bottom > geometry.top;
            check(manager().TransformEvent(source, devices.target, text), regionIsUsable);
        }
    }
}

template <typename T> T take(const uint8_t*& data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    return value;
}

void fuzzBridge(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 5 * sizeof(double) + 3 * sizeof(int32_t);
    if (size < kHeader)
        return;
    static ::InputManager bridge(manager());
    static const bool registered = (bridge.registerDevice(), true);
    (void)registered;
    const double width = take<double>(data);
    const double height = take<double>(data);
    const double scale = take<double>(data);
    const double regionWidth = take<double>(data);
    const double regionHeight = take<double>(data);
    const int32_t renderMode = take<int32_t>(data) & 1;
    const int32_t top = take<int32_t>(data);
    const int32_t left = take<int32_t>(data);
    bridge.setDisplayInfoForSize({width, height}, renderMode, scale);
    bridge.setDisplayClickableRegion(top, left, {regionWidth, regionHeight});
    check(bridge.transformEvent(std::string_view(reinterpret_cast<const char*>(data), size - kHeader)), false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] == 0xFF) {
        fuzzBridge(data + 1, size - 1);
        return 0;
    }
    fuzzText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
