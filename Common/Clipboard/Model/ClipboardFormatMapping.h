#pragma once

#include "Common/Clipboard/Model/ClipboardRichTextFormatMacSupportType.h"
#include "Proto/ClipboardProtocol.h"

#include <string_view>
#include <vector>

// The fixed pairing of pasteboard types with the peer's formats. Every clipboard step uses these tables and no
// mapping of its own.
class ClipboardFormatMapping final {
public:
    // The peer formats under which local data of the type is offered, in order.
    [[nodiscard]] static std::vector<ClipboardFormatKind> windowsTypes(ClipboardRichTextFormatMacSupportType type);
    // The pasteboard types a peer format is written as, and that answer an ask for it, in order.
    [[nodiscard]] static std::vector<ClipboardRichTextFormatMacSupportType> macTypes(ClipboardFormatKind kind);
    // "8", "1", "HTML Format", "13", "FileGroupDescriptorW", "FileContents" or "unknown", for the logs.
    [[nodiscard]] static std::string_view rawValue(ClipboardFormatKind kind);
};
