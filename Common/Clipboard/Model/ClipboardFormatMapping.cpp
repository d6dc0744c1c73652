#include "Common/Clipboard/Model/ClipboardFormatMapping.h"

using Mac = ClipboardRichTextFormatMacSupportType;
using Kind = ClipboardFormatKind;

std::vector<Kind> ClipboardFormatMapping::windowsTypes(Mac type) {
    switch (type) {
    case Mac::Tiff:
        return {Kind::bitmap};
    case Mac::Html:
        return {Kind::html};
    case Mac::PlainText:
        return {Kind::text8};
    case Mac::Utf8PlainText:
    case Mac::Utf16PlainText:
        return {Kind::unicodeText};
    case Mac::FileUrl:
        return {Kind::fileDescriptors, Kind::fileContents};
    case Mac::unknown:
        break;
    }
    return {};
}

std::vector<Mac> ClipboardFormatMapping::macTypes(Kind kind) {
    switch (kind) {
    case Kind::bitmap:
        return {Mac::Tiff};
    case Kind::text8:
        return {Mac::PlainText};
    case Kind::html:
        return {Mac::Html};
    case Kind::unicodeText:
        return {Mac::Utf16PlainText, Mac::Utf8PlainText};
    case Kind::fileDescriptors:
    case Kind::fileContents:
        return {Mac::FileUrl};
    case Kind::unknown:
        break;
    }
    return {Mac::unknown};
}

std::string_view ClipboardFormatMapping::rawValue(Kind kind) {
    switch (kind) {
    case Kind::bitmap:
        return "8";
    case Kind::text8:
        return "1";
    case Kind::html:
        return "HTML Format";
    case Kind::unicodeText:
        return "13";
    case Kind::fileDescriptors:
        return "FileGroupDescriptorW";
    case Kind::fileContents:
        return "FileContents";
    case Kind::unknown:
        break;
    }
    return "unknown";
}
