#include "Module/Login/National/ViewModel/SignInLinks.h"

#include "AppDelegate/AppDelegate.h"
#include "Common/Storage/Network/Environment.h"

std::string SignInLinks::documentURL(std::string_view name) {
    return webPageURL("/agreement/" + std::string(name) + "?type=pc&direct=1");
}

std::string SignInLinks::webPageURL(std::string_view path) {
    return Environment::webSiteURL() + std::string(path);
}

void SignInLinks::open(const std::string& url) {
    auto delegate = AppDelegate::shared();
    if (delegate && delegate->services().workspace)
        delegate->services().workspace->openURL(url);
}
