#pragma once

#include "DevService/DevServiceHook.h"

#include <memory>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// Release packages as a download host serves them: GET /downloads/<name>, no signature, the body streamed.
namespace DevServiceReleasePackages {

inline constexpr std::string_view kPrefix = "/downloads/";

// Answers the request when it asks for a package path; false leaves it to the API.
bool answer(const std::shared_ptr<DevServiceCore>& core, const httplib::Request& req, const std::string& path,
            httplib::Response& res);

} // namespace DevServiceReleasePackages
