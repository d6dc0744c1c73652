#include "Resources/TextFormatter.h"

std::string formatText(std::string_view format, std::optional<std::string_view> argument) {
    std::string result;
    result.reserve(format.size() + (argument ? argument->size() : 0));
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (c == '%' && next == '%') {
            result.push_back('%');
            ++i;
        } else if (c == '%' && next == '@' && argument) {
            // The argument is inserted as it is; its own percent signs are not formatting marks.
            result.append(*argument);
            argument.reset();
            ++i;
        } else {
            result.push_back(c);
        }
    }
    return result;
}
