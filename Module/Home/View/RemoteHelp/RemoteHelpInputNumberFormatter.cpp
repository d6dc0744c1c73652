#include "Module/Home/View/RemoteHelp/RemoteHelpInputNumberFormatter.h"

#include "Module/Home/View/RemoteHelp/RemoteHelpNumberRules.h"

RemoteHelpInputNumberFormatter::RemoteHelpInputNumberFormatter(std::size_t maxLength, QObject* parent)
    : PhoneNumberFormatter(parent, std::make_unique<RemoteHelpNumberRules>(maxLength)), maxLength_(maxLength) {}

std::string RemoteHelpInputNumberFormatter::format(std::string_view text) {
    return RemoteHelpNumberRules::format(text);
}
