#pragma once

#include <map>
#include <string>

// A reply of any status. Header names are as the server wrote them; a repeated header keeps its last value.
struct HTTPResponse {
    int statusCode = 0;
    std::map<std::string, std::string> headers;
    std::string body;
};
