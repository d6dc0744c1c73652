#include "Module/Home/ViewModel/EditMyComputerNameRules.h"

#include "Extension/String+Helpers.h"

namespace EditMyComputerNameRules {

State state(std::string_view text) {
    State s;
    s.count = graphemeCount(text);
    s.counterText = std::to_string(s.count) + "/" + std::to_string(kLimit);
    s.cleanHidden = text.empty();
    const bool over = s.count > kLimit;
    s.counterColor = over ? "color-edit-computer-name-input-full" : "color-edit-computer-name-input-holder";
    s.borderColor = over ? "color-edit-computer-name-input-full" : "color-edit-computer-name-input-border";
    s.borderWidth = over ? 1.0 : 0.5;
    s.confirmEnabled = !over;
    return s;
}

bool returnConfirms(std::string_view text) {
    return graphemeCount(text) <= kLimit;
}

} // namespace EditMyComputerNameRules
