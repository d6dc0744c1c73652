/*
 * Gives the feedback tests a scripted host and a few file helpers. The host answers token,
 * extra-info and log-file requests at once from its public fields, which a test sets beforehand,
 * and appends what the delegate callbacks report to vectors the test reads afterwards. The helpers
 * write and read files byte for byte and unpack gzip data in memory.
 */
#pragma once

#include "DevService/FeedbackEndpoints.h"
#include "Quillet/Quillet.h"
#include "tests/integration/SharedDevService.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <zlib.h>

// A host that answers the feedback token DevService issues, or an error when told to.
class TestFeedbackHost final : public Quillet::FeedbackDataSource, public Quillet::FeedbackDelegate {
public:
    std::optional<std::string> token;
    Quillet::FeedbackLogFiles logFiles;
    JsonValue::Object extra;
    int tokenRequests = 0;
    std::vector<Quillet::FeedbackEvent> events;
    std::vector<std::optional<std::string>> firstLoads;
    std::vector<std::optional<Error>> uploadReports;

    void responseToken(TokenAnswer answer) override {
        ++tokenRequests;
        if (token)
            answer(token, std::nullopt);
        else
            answer(std::nullopt, Error("TestHost", 5, "no token for you"));
    }
    JsonValue::Object extraInfo() override { return extra; }
    void logFileModels(Quillet::FeedbackPortalController&,
                       std::function<void(Quillet::FeedbackLogFiles)> done) override {
        done(logFiles);
    }
    void didFinishUploadLogFiles(Quillet::FeedbackPortalController&, const std::optional<Error>& error) override {
        uploadReports.push_back(error);
    }
    void didFinishFirstLoad(Quillet::FeedbackPortalController&, const std::optional<std::string>& url) override {
        firstLoads.push_back(url);
    }
    void didReceive(Quillet::FeedbackPortalController&, const Quillet::FeedbackEvent& event) override {
        events.push_back(event);
    }
};

inline std::string gunzip(const std::string& compressed) {
    z_stream stream{};
    // Window bits 31 is 15 + 16: the largest window, with a gzip wrapper expected instead of a
    // zlib one.
    if (inflateInit2(&stream, 31) != Z_OK)
        return {};
    // inflate is called once with no second buffer, so all the room is reserved up front: 100
    // compressed bytes get 165,536 bytes.
    std::string out(compressed.size() * 1000 + 65536, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    // Input that is cut off, damaged or too large for the buffer yields an empty string, the same
    // answer as for a gzip of nothing.
    return result == Z_STREAM_END ? out : std::string();
}

inline std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
