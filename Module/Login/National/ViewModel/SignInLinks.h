#pragma once

#include <string>
#include <string_view>

// The service's web pages the sign-in links to, and opening one in the default browser.
class SignInLinks final {
public:
    SignInLinks() = delete;

    // A legal document of the phone sign-in in its desktop form: "<site>/agreement/<name>?type=pc&direct=1".
    [[nodiscard]] static std::string documentURL(std::string_view name);
    // A page of the service's web site by its path.
    [[nodiscard]] static std::string webPageURL(std::string_view path);
    static void open(const std::string& url);
};
