/*
 * Names the kinds of connection error and converts them to and from text. Parsing compares against
 * rawValue(), so the texts are kept in one place.
 */
#pragma once

#include <optional>
#include <string_view>

// What the last connection error was.
enum class ConnectErrorType {
    unknown,
    httpJoinRoom,
    httpRefetchToken,
    streamerNotification,
    streamerError,
    userAction,
};

[[nodiscard]] constexpr std::string_view rawValue(ConnectErrorType type) {
    switch (type) {
    case ConnectErrorType::unknown:
        return "unknown";
    case ConnectErrorType::httpJoinRoom:
        return "http_join_room";
    case ConnectErrorType::httpRefetchToken:
        return "http_refetch_token";
    case ConnectErrorType::streamerNotification:
        return "streamer_notification";
    case ConnectErrorType::streamerError:
        return "streamer_error";
    case ConnectErrorType::userAction:
        return "user_action";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

// The match is exact: "user_action" gives userAction, "User_Action" gives nullopt. A new
// enumerator has to join this list too, or its text will not parse.
[[nodiscard]] constexpr std::optional<ConnectErrorType> connectErrorType(std::string_view text) {
    for (auto type :
         {ConnectErrorType::unknown, ConnectErrorType::httpJoinRoom, ConnectErrorType::httpRefetchToken,
          ConnectErrorType::streamerNotification, ConnectErrorType::streamerError, ConnectErrorType::userAction}) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}
