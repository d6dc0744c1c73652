#include "Module/Login/National/View/CodeInput/CodeInputRules.h"

#include "Module/Login/National/View/Login/PhoneNumberRules.h"

bool CodeInputRules::isPartialStringValid(std::string_view proposed) {
    if (proposed.size() > 1)
        return false;
    return proposed.empty() || PhoneNumberRules::readsAsInteger(proposed);
}
