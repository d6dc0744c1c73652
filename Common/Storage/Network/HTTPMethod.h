#pragma once

#include <string_view>

enum class HTTPMethod { get, post, put, delete_ };

[[nodiscard]] constexpr std::string_view methodName(HTTPMethod method) {
    switch (method) {
    case HTTPMethod::get:
        return "GET";
    case HTTPMethod::post:
        return "POST";
    case HTTPMethod::put:
        return "PUT";
    case HTTPMethod::delete_:
        return "DELETE";
    }
    return "GET";
}
