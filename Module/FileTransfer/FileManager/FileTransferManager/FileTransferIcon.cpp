#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The lower-cased text after the last ".", the whole text without one.
std::string iconKey(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    std::string key(dot == std::string_view::npos ? fileName : fileName.substr(dot + 1));
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

struct Row {
    // Keys separated by blanks.
    std::string_view keys;
    FileTransferIcon::Source source;
    std::string_view name;
};

using enum FileTransferIcon::Source;

const std::array kAssetRows = {
    Row{"folder", asset, "icon_file_folder"},
    Row{"xls xlsx", asset, "icon_file_excel"},
    Row{"doc docx", asset, "icon_file_word"},
    Row{"ppt pptx", asset, "icon_file_ppt"},
    Row{"pdf", asset, "icon_file_pdf"},
    Row{"txt log", asset, "icon_file_text"},
    Row{"jpg jpeg png gif webp heic", asset, "icon_file_pic"},
    Row{"mp4 mov avi mkv flv wmv movie video mp3 wav flac m4a aac", asset, "icon_file_video"},
    Row{"disk", asset, "icon_file_disk"},
    Row{"download downloads", asset, "icon_file_download"},
    Row{"music", asset, "icon_file_music"},
    Row{"picture pictures", asset, "icon_file_pic_folder"},
    Row{"document documents", asset, "icon_file_document"},
    Row{"desktop", asset, "icon_file_desktop"},
    Row{"computer", asset, "icon_file_computer"},
};

const std::array kSystemRows = {
    Row{"xls xlsx", typeIdentifier, "com.microsoft.excel.xls"},
    Row{"doc docx", typeIdentifier, "com.microsoft.word.doc"},
    Row{"ppt pptx", typeIdentifier, "com.microsoft.powerpoint.ppt"},
    Row{"pdf", typeIdentifier, "com.adobe.pdf"},
    Row{"txt", typeIdentifier, "public.plain-text"},
    Row{"jpg jpeg png gif webp heic", typeIdentifier, "public.image"},
    Row{"mp4 mov avi mkv flv wmv", typeIdentifier, "public.movie"},
    Row{"mp3 wav flac m4a aac", typeIdentifier, "public.audio"},
    Row{"zip tar gz rar 7z", typeIdentifier, "com.apple.archive"},
    Row{"html htm", typeIdentifier, "public.html"},
    Row{"css", typeIdentifier, "public.css"},
    Row{"js", typeIdentifier, "public.javascript"},
    Row{"folder", typeIdentifier, "public.folder"},
    Row{"disk", hfsCode, "hdsk"},
    Row{"download downloads", hfsCode, "tDwn"},
    Row{"music", hfsCode, "tMus"},
    Row{"movie video", hfsCode, "tMov"},
    Row{"picture pictures", hfsCode, "tPic"},
    Row{"document documents", hfsCode, "tDoc"},
    Row{"desktop", hfsCode, "tDsk"},
    Row{"lnk", hfsCode, "docu"},
    Row{"exe", fileExtension, "exe"},
};

template <std::size_t N>
FileTransferIcon lookUp(const std::array<Row, N>& rows, std::string_view fileName, FileTransferIcon fallback) {
    const std::string key = iconKey(fileName);
    for (const auto& row : rows) {
        std::string_view keys = row.keys;
        while (!keys.empty()) {
            const auto blank = keys.find(' ');
            if (keys.substr(0, blank) == key)
                return {row.source, std::string(row.name)};
            keys = blank == std::string_view::npos ? std::string_view() : keys.substr(blank + 1);
        }
    }
    return fallback;
}

} // namespace

FileTransferIcon fileTransferAssetIcon(std::string_view fileName) {
    return lookUp(kAssetRows, fileName, {asset, "icon_file_other"});
}

FileTransferIcon fileTransferSystemIcon(std::string_view fileName) {
    return lookUp(kSystemRows, fileName, {typeIdentifier, "public.item"});
}
