/*
 * Models each family of events as a struct around a variant: the alternatives are the cases and
 * their members the parameters. Through the TrackProtocol base, track() sends an event without
 * knowing its family or case.
 */
#pragma once

#include "Common/Common/Tracker/TrackProtocol.h"

#include <cstdint>
#include <string>
#include <variant>

// The declared event enumerations of the vocabulary. Only LaunchEvent's app_open is sent: the launch pushes it.
struct LoginEvent final : TrackProtocol {
    struct login_show {};
    struct login_click {
        std::string item_type;
        std::string item_name;
    };
    struct login_success {
        std::string login_type;
    };
    struct login_fail {
        std::string login_type;
        std::string error_platform;
        std::int64_t error_code = 0;
        std::string error_message;
    };
    // The order matters: eventName() picks the name by index(), so a change here must be matched
    // in its name list. The member also has to stand before the constructor, whose parameter type
    // is decltype(value).
    std::variant<login_show, login_click, login_success, login_fail> value;

    LoginEvent(decltype(value) event) : value(std::move(event)) {}
    [[nodiscard]] std::string eventName() const override;
    [[nodiscard]] Pindle::AnyValue::Map eventParams() const override;
};

struct LaunchEvent final : TrackProtocol {
    struct app_open {};
    std::variant<app_open> value;

    LaunchEvent(decltype(value) event) : value(event) {}
    [[nodiscard]] std::string eventName() const override;
    [[nodiscard]] Pindle::AnyValue::Map eventParams() const override;
};

struct RemoteControlEvent final : TrackProtocol {
    struct client_connect_attempt {};
    struct client_connect_success {};
    struct client_connect_fail {
        std::int64_t error_code = 0;
    };
    struct client_connect_end {
        std::int64_t connect_duration = 0;
    };
    // The order is tied to the name list in eventName() here too.
    std::variant<client_connect_attempt, client_connect_success, client_connect_fail, client_connect_end> value;

    RemoteControlEvent(decltype(value) event) : value(event) {}
    [[nodiscard]] std::string eventName() const override;
    [[nodiscard]] Pindle::AnyValue::Map eventParams() const override;
};
