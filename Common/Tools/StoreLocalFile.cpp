#include "Common/Tools/StoreLocalFile.h"

#include "Common/Log/Log.h"
#include "Platform/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

constexpr std::string_view kFormatLine = "VelkorArchive 1\n";

void reportWriteFailure(const std::string& description) {
    // A lost save must show in the log, so this is an error line.
    Log::error("本地-写入文件失败-" + description);
}

} // namespace

void StoreLocalFile::reportReadFailure(const std::string& description) {
    Log::debug("本地-读取文件失败-" + description);
}

void StoreLocalFile::saveDataToFile(const std::optional<Archive>& data, const std::filesystem::path& url) {
    if (!data || data->className.empty() || data->className.find('\n') != std::string::npos) {
        reportWriteFailure("the object could not be archived for " + url.string());
        return;
    }
    std::string text;
    text.reserve(kFormatLine.size() + data->className.size() + 1 + data->contents.size());
    text.append(kFormatLine).append(data->className).append("\n").append(data->contents);
    if (auto error = AtomicFile::write(url, text))
        reportWriteFailure(error->description());
}

std::optional<StoreLocalFile::Archive> StoreLocalFile::getDataFromFile(const std::filesystem::path& url,
                                                                       const std::vector<std::string>& classList) {
    std::ifstream in(url, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    const std::string text = buffer.str();

    if (!std::string_view(text).starts_with(kFormatLine)) {
        reportReadFailure(url.string() + " is not an archive");
        return std::nullopt;
    }
    const size_t nameEnd = text.find('\n', kFormatLine.size());
    if (nameEnd == std::string::npos || nameEnd == kFormatLine.size()) {
        reportReadFailure(url.string() + " is not an archive");
        return std::nullopt;
    }
    Archive archive{text.substr(kFormatLine.size(), nameEnd - kFormatLine.size()), text.substr(nameEnd + 1)};
    if (std::find(classList.begin(), classList.end(), archive.className) == classList.end()) {
        reportReadFailure(url.string() + " holds a " + archive.className + ", which is not allowed here");
        return std::nullopt;
    }
    return archive;
}
