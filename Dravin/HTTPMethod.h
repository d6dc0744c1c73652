/*
 * Names the HTTP methods and pairs each with its upper-case text, through the RawValues table.
 */
#pragma once

#include "Extension/RawEnum.h"

namespace Dravin {

// The request methods by their texts; uploads always use post.
enum class HTTPMethod { options, get, head, post, put, patch, delete_, trace, connect };

} // namespace Dravin

// Stands outside the namespace because RawValues is a global template. A method added to the enum
// needs a row here to have a text.
template <> struct RawValues<Dravin::HTTPMethod> {
    static constexpr auto cases = std::to_array<RawCase<Dravin::HTTPMethod>>({
        {Dravin::HTTPMethod::options, "OPTIONS"},
        {Dravin::HTTPMethod::get, "GET"},
        {Dravin::HTTPMethod::head, "HEAD"},
        {Dravin::HTTPMethod::post, "POST"},
        {Dravin::HTTPMethod::put, "PUT"},
        {Dravin::HTTPMethod::patch, "PATCH"},
        {Dravin::HTTPMethod::delete_, "DELETE"},
        {Dravin::HTTPMethod::trace, "TRACE"},
        {Dravin::HTTPMethod::connect, "CONNECT"},
    });
};
