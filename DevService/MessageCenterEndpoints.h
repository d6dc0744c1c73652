#pragma once

#include <httplib.h>
#include <string>

// The message centre's test pages: "/message-center" can call every operation of the program's prompt() bridge and
// keeps each answer in window.results; "/message-center/missing" answers 404; "/message-center/frame" is the page
// the test page embeds from the service's other name (localhost against 127.0.0.1), a second origin.
namespace DevServiceMessageCenter {

// Answers the request when its path is one of these; false leaves it to the API.
bool answer(const httplib::Request& req, const std::string& path, httplib::Response& res);

} // namespace DevServiceMessageCenter
