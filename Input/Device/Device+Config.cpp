/*
 * Loads and saves a device's JSON configuration, keeping the parsed document in config_ between
 * calls. Both directions parse into a temporary document and swap it in only on success, then
 * write out whatever config_ holds.
 */
#include "Input/Core/PlatformNumber.h"
#include "Input/Device/Device+ConfigDocument.h"

#include <cstdio>
#include <cstring>
#include <rapidjson/filereadstream.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace input {

namespace {

constexpr size_t kStreamBufferSize = 128;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::string Device::LoadConfig(const std::string& path) {
    File file(std::fopen(path.c_str(), platform_ == kPlatformWindows ? "rb" : "r"));
    if (!file)
        return {};
    char buffer[kStreamBufferSize];
    rapidjson::FileReadStream stream(file.get(), buffer, sizeof buffer);
    rapidjson::Document parsed;
    parsed.ParseStream<rapidjson::kParseIterativeFlag>(stream);
    file.reset();
    if (!parsed.HasParseError())
        config_->document.Swap(parsed);

    // Null means that nothing was stored yet, or that the JSON text was just null.
    if (config_->document.IsNull())
        return {};
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    config_->document.Accept(writer);
    return std::string(out.GetString(), out.GetSize());
}

int32_t Device::SaveConfig(const std::string& path, std::string_view text) {
    // The reader takes a NUL for the end, so {} followed by a NUL and x would pass as {}. An empty
    // text leaves the stored document to be saved as it is.
    if (!text.empty() && std::memchr(text.data(), '\0', text.size()) == nullptr) {
        rapidjson::Document parsed;
        parsed.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        if (!parsed.HasParseError())
            config_->document.Swap(parsed);
    }

    File file(std::fopen(path.c_str(), platform_ == kPlatformWindows ? "wb" : "w"));
    if (!file)
        return kFileNotWritable;
    char buffer[kStreamBufferSize];
    rapidjson::FileWriteStream stream(file.get(), buffer, sizeof buffer);
    rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
    writer.SetIndent(' ', 4);
    config_->document.Accept(writer);
    // The last buffered bytes must reach the FILE before ferror is asked, as the stream itself
    // reports no failed write.
    stream.Flush();
    // A full disk shows only here; reporting success would lose the configuration silently.
    const bool written = std::ferror(file.get()) == 0;
    // release() keeps FileCloser from closing the file again. fclose writes out the C library's
    // own buffer, so it can fail too.
    const bool closed = std::fclose(file.release()) == 0;
    return written && closed ? kResultOk : kFileNotWritable;
}

} // namespace input
