#pragma once

#include "Common/Clipboard/Model/ClipboardRichTextFormatMacSupportType.h"
#include "Proto/ClipboardProtocol.h"

#include <optional>
#include <string>
#include <string_view>

// Plain text between the pasteboard and the peer: CF_TEXT is Windows code page 1252 ending in one NUL,
// CF_UNICODETEXT UTF-16 little-endian ending in a NUL pair. Pure functions; nothing on failure.
class ClipboardTextConversion final {
public:
    [[nodiscard]] static std::optional<std::string> convertTextToWindow(std::string_view data,
                                                                        ClipboardRichTextFormatMacSupportType type);
    [[nodiscard]] static std::optional<std::string> convertTextToMac(std::string_view data,
                                                                     ClipboardFormatKind windowsType,
                                                                     ClipboardRichTextFormatMacSupportType macType);

    // Lossy: characters the code page lacks become '?'. Nothing for text that is no valid UTF-8.
    [[nodiscard]] static std::optional<std::string> utf8ToWindows1252(std::string_view utf8);
    // Every byte has a character (the five unassigned ones map to the C1 controls, as Windows does).
    [[nodiscard]] static std::string windows1252ToUtf8(std::string_view bytes);
    [[nodiscard]] static std::optional<std::string> utf8ToUtf16le(std::string_view utf8);
    // Nothing for an odd length or an unpaired surrogate.
    [[nodiscard]] static std::optional<std::string> utf16leToUtf8(std::string_view utf16);
};
