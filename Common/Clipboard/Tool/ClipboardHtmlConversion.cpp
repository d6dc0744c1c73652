#include "Common/Clipboard/Tool/ClipboardHtmlConversion.h"

#include "Common/Log/Log.h"
#include "Proto/PbUtf8.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr std::string_view kGeneratorStart = R"(<meta name="Generator" content="WebKit)";
constexpr std::string_view kFragmentStart = "<!--StartFragment-->\r\n";
constexpr std::string_view kClosing = "\r\n<!--EndFragment-->\r\n</body>\r\n</html>\r\n";
// "Version:1.0" to "<body>", each line with CR LF, the numbers as ten zeros.
constexpr size_t kStartHtml = 13 + 22 + 20 + 26 + 24 + 8 + 8;

// Every <meta name="Generator" content="WebKit…"> the way a WebKit copy adds it; other generators stay.
std::string withoutWebKitGenerator(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    size_t from = 0;
    for (;;) {
        size_t start = html.find(kGeneratorStart, from);
        size_t end = std::string_view::npos;
        while (start != std::string_view::npos) {
            const size_t quote = html.find('"', start + kGeneratorStart.size());
            if (quote != std::string_view::npos && quote + 1 < html.size() && html[quote + 1] == '>') {
                end = quote + 2;
                break;
            }
            start = html.find(kGeneratorStart, start + 1);
        }
        if (start == std::string_view::npos) {
            out.append(html.substr(from));
            return out;
        }
        out.append(html.substr(from, start - from));
        from = end;
    }
}

std::string tenDigits(size_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%010zu", value);
    return text;
}

} // namespace

std::optional<std::string> ClipboardHtmlConversion::convertHtmlToWindow(std::string_view html) {
    if (!PbUtf8::isValid(html)) {
        Log::verbose("粘贴板-(public.html-HTML Format)转换数据-无法将 Data 解码为 UTF-8 字符串");
        return std::nullopt;
    }
    const std::string fragment = withoutWebKitGenerator(html);
    const size_t startFragment = kStartHtml + kFragmentStart.size();
    const size_t endFragment = startFragment + fragment.size();
    const size_t endHtml = endFragment + kClosing.size();

    std::string value;
    value.reserve(endHtml);
    value += "Version:1.0\r\n";
    value += "StartHTML:" + tenDigits(kStartHtml) + "\r\n";
    value += "EndHTML:" + tenDigits(endHtml) + "\r\n";
    value += "StartFragment:" + tenDigits(startFragment) + "\r\n";
    value += "EndFragment:" + tenDigits(endFragment) + "\r\n";
    value += "<html>\r\n<body>\r\n";
    value += kFragmentStart;
    value += fragment;
    value += kClosing;
    return value;
}

std::optional<std::string> ClipboardHtmlConversion::convertHtmlToMac(std::string_view value) {
    if (!PbUtf8::isValid(value)) {
        Log::verbose("粘贴板-(HTML Format-public.html)转换数据-错误: 无法解码为 UTF-8 字符串");
        return std::nullopt;
    }
    constexpr std::string_view tag = "<html>";
    for (size_t i = 0; i + tag.size() <= value.size(); ++i) {
        size_t k = 0;
        while (k < tag.size() && std::tolower(static_cast<unsigned char>(value[i + k])) == tag[k])
            ++k;
        if (k == tag.size())
            return std::string(value.substr(i));
    }
    return std::nullopt;
}
