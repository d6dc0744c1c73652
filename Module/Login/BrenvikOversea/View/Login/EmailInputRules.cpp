#include "Module/Login/BrenvikOversea/View/Login/EmailInputRules.h"

#include <regex>
#include <string>

bool EmailInputRules::isPartialStringValid(std::string_view proposed) {
    static const std::regex allowed(R"(^[a-zA-Z0-9_@\.\-]{0,64}$)");
    return std::regex_match(std::string(proposed), allowed);
}

bool EmailInputRules::isValidEmail(std::string_view text) {
    static const std::regex address(R"(^[a-zA-Z0-9]{1}[a-zA-Z0-9_\-\.]*@[a-zA-Z0-9_\-\.]+\.[a-zA-Z]{2,}$)");
    return std::regex_match(std::string(text), address);
}
