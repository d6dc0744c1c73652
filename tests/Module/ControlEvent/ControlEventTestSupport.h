#pragma once

#include "Common/Storage/CustomVideoConfig.h"
#include "Common/Tools/JsonValue.h"
#include "Module/ControlEvent/ControlDataSending.h"
#include "Module/ControlEvent/ControlEventPage.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What the manager handed to the bridge, per channel.
class RecordingSender final : public ControlDataSending {
public:
    struct Sent {
        std::string channel;
        std::string text;
        uint64_t handle;
    };

    void sendControlData(std::string_view text, uint64_t handle) override { record("control", text, handle); }
    int32_t sendPbControlData(std::string_view data, uint64_t handle) override {
        record("pbControl", data, handle);
        return 0;
    }
    int32_t sendPbTextData(std::string_view data, uint64_t handle) override {
        record("pbText", data, handle);
        return 0;
    }
    int32_t sendTextData(std::string_view text, uint64_t handle) override {
        record("text", text, handle);
        return 0;
    }

    [[nodiscard]] std::vector<Sent> all() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    // The control-channel texts other than the heart-beat.
    [[nodiscard]] std::vector<std::string> actions() const {
        std::vector<std::string> texts;
        for (const auto& s : all())
            if (s.channel == "control" && s.text.find("heartbeat") == std::string::npos)
                texts.push_back(s.text);
        return texts;
    }
    [[nodiscard]] size_t heartBeats() const {
        size_t count = 0;
        for (const auto& s : all())
            if (s.channel == "control" && s.text.find("heartbeat") != std::string::npos)
                ++count;
        return count;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        sent_.clear();
    }

private:
    void record(const char* channel, std::string_view text, uint64_t handle) {
        std::lock_guard lock(mutex_);
        sent_.push_back({channel, std::string(text), handle});
    }
    mutable std::mutex mutex_;
    std::vector<Sent> sent_;
};

// "kbd_press 8" for {"action":"kbd_press","key":8,...}: the action and its first number, for compact expectations.
inline std::string summary(const std::string& text) {
    auto parsed = JsonValue::parse(text);
    if (!parsed || !parsed->object())
        return "?" + text;
    auto member = [&](const char* key) -> std::string {
        const auto* value = parsed->member(key);
        if (!value)
            return "";
        if (const auto* i = value->integer())
            return std::to_string(*i);
        if (const auto* s = value->string())
            return *s;
        return "";
    };
    std::string out = member("action");
    for (const char* key : {"key", "button", "delta_x", "delta_y", "abs_x", "abs_y"}) {
        auto value = member(key);
        if (!value.empty())
            out += " " + value;
    }
    return out;
}

inline std::vector<std::string> summaries(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const auto& text : texts)
        out.push_back(summary(text));
    return out;
}

// A control page with a session, in a window of backing scale 1 unless told.
class FakePage final : public ControlEventPage {
public:
    LocalMouse mouse;
    double scale = 1;
    bool view = true;
    bool inControlWindow = true;
    CustomVideoConfig config;
    std::string device = "device-1";
    int configUpdates = 0;
    struct Toast {
        std::string text;
        double seconds;
        double offset;
    };
    std::vector<Toast> toasts;
    std::optional<ExitGameModeGeometry> geometry;
    bool pointerOver = true;
    int systemCursorUses = 0;
    std::vector<LocalCursor> inputViewCursors;
    int monitorStops = 0;
    int connectStateHides = 0;
    int floatingBallNoActions = 0;
    bool fullScreenAnimating = false;
    int fullScreenToggles = 0;
    std::vector<bool> floatingBallChanges;
    std::vector<bool> screenSwitches;

    LocalMouse& localMouse() override { return mouse; }
    double backingScaleFactor() const override { return scale; }
    bool hasView() const override { return view; }
    CustomVideoConfig* customVideoConfig() override { return inControlWindow ? &config : nullptr; }
    std::string deviceKey() const override { return device; }
    void updateCursorCaptureConfig() override { ++configUpdates; }
    void showToast(const std::string& text, double seconds, double offset) override {
        toasts.push_back({text, seconds, offset});
    }
    std::optional<ExitGameModeGeometry> exitGameModeGeometry() const override { return geometry; }
    bool pointerOverInputView() const override { return pointerOver; }
    void useSystemCursor() override { ++systemCursorUses; }
    void setInputViewCursor(const LocalCursor& cursor) override { inputViewCursors.push_back(cursor); }
    void stopInputViewMonitor() override { ++monitorStops; }
    void hideConnectStateInfo() override { ++connectStateHides; }
    void noActionForFloatingBall() override { ++floatingBallNoActions; }
    bool isFullScreenAnimating() const override { return fullScreenAnimating; }
    void toggleFullScreen() override { ++fullScreenToggles; }
    void floatingBallHiddenChanged(bool wasHidden) override { floatingBallChanges.push_back(wasHidden); }
    void switchScreen(bool isNext) override { screenSwitches.push_back(isNext); }
};
