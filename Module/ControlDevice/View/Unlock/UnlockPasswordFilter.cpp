#include "Module/ControlDevice/View/Unlock/UnlockPasswordFilter.h"

namespace UnlockPasswordFilter {

bool isAllowedInPlainField(char16_t character) {
    return character >= u' ' && character <= u'~' && character != u'\\';
}

std::u16string filtered(const std::u16string& text, bool plainField) {
    std::u16string kept = text.substr(0, kMaxLength);
    if (!plainField)
        return kept;
    // A long paste is filtered too, so the plain field never holds what the remote keyboard cannot type.
    std::erase_if(kept, [](char16_t character) { return !isAllowedInPlainField(character); });
    return kept;
}

} // namespace UnlockPasswordFilter
