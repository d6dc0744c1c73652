#pragma once

#include <cstdint>
#include <httplib.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The feedback service, the file store and the portal's pages, served beside the API under /feedback/, /upload/,
// /files/ and /portal/. They check their own tokens, not the API's signature.
namespace DevServiceFeedback {

// Answers the request when its path is one of these; false leaves it to the API.
bool answer(const httplib::Request& req, const std::string& path, const std::string& address, httplib::Response& res);

// A feedback token for the service at `address`, valid for the seconds given (negative: already expired).
std::string makeFeedbackToken(const std::string& address, double validSeconds = 3600);
// An upload token of the file store.
std::string makeUploadToken(double validSeconds = 3600);
// Uploads with this token are refused as "Invalid Token".
void refuseUploadToken(const std::string& token);

struct StoredFile {
    std::string url;
    std::string body;
    std::map<std::string, std::string> headers;
};
// Files stored so far, oldest first.
std::vector<StoredFile> storedFiles();
// Forgets stored files and refused tokens.
void reset();

} // namespace DevServiceFeedback
