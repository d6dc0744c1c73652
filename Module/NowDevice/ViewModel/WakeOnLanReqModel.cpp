/*
 * Writes a wake reply as one line of text for the log, with an overload of show() for each field
 * type.
 */
#include "Module/NowDevice/ViewModel/WakeOnLanReqModel.h"

namespace {

// An empty value prints as "nil", so the log tells a field that was left out from one that is
// false.
std::string show(const std::optional<bool>& value) {
    return value ? (*value ? "Optional(true)" : "Optional(false)") : "nil";
}
std::string show(const std::optional<std::string>& value) {
    return value ? "Optional(\"" + *value + "\")" : "nil";
}
std::string show(const std::optional<std::int64_t>& value) {
    return value ? "Optional(" + std::to_string(*value) + ")" : "nil";
}

} // namespace

std::string WakeOnLanReqModel::description() const {
    return "WakeOnLanReqModel(isSameNetwork: " + show(isSameNetwork) + ", isRouterWol: " + show(isRouterWol) +
           ", routerType: " + show(routerType) + ", routerModel: " + show(routerModel) +
           ", assistCount: " + show(assistCount) + ")";
}
