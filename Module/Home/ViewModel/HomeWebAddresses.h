#pragma once

#include <string>

// The web pages the tabbed home window opens in the browser: build settings, chosen by the product line.
class HomeWebAddresses final {
public:
    HomeWebAddresses() = delete;

    [[nodiscard]] static std::string faq(bool oversea);
    [[nodiscard]] static std::string customerService();
    // Where a device's code is found.
    [[nodiscard]] static std::string codeHelp();
    [[nodiscard]] static std::string userAgreement(bool oversea);
    [[nodiscard]] static std::string privacyPolicy(bool oversea);
    // The product web site's home page and its host name as the about box names it.
    [[nodiscard]] static std::string webSiteHome();
    [[nodiscard]] static std::string webSiteDomain();
};
