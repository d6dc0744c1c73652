#pragma once

#include "Common/Tools/JsonValue.h"

#include <string>

// What a request carries besides its headers.
struct APITask {
    enum class Kind {
        // No body, no query.
        plain,
        // The parameters as a JSON body (POST, PUT) or as the URL query (GET, DELETE).
        parameters,
        // The reply body is saved as a file.
        download,
    };
    enum class Placement { jsonBody, urlQuery };

    Kind kind = Kind::plain;
    JsonValue::Object parameters;
    Placement placement = Placement::jsonBody;
    // The file name a download is saved under.
    std::string fileName;
};
