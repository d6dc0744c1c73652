/*
 * Fakes the network side of the feedback API and makes the token texts that tests feed to the
 * parser. While the object lives, its sender copies each request into requests, asks responder for
 * an answer and returns a promise for it. An error rejects the promise at once, while a response
 * is fulfilled later, so tests drain the loop before reading one.
 */
#pragma once

#include "Extension/Data+Encoding.h"
#include "Quillet/FeedbackApi.h"
#include "Quillet/FeedbackTokenInfo.h"

#include <deque>
#include <functional>
#include <vector>

// Stands in for the feedback service: records every request and answers from a script, on the main queue.
class FakeFeedbackService final {
public:
    using Responder = std::function<std::variant<HTTPResponse, Error>(const HTTPRequest&)>;

    FakeFeedbackService() {
        // The sender holds a bare pointer to this object, so a copy would leave it pointing at the
        // one first constructed.
        Quillet::setFeedbackSender([this](HTTPRequest request) {
            requests.push_back(request);
            auto answer = responder ? responder(request) : std::variant<HTTPResponse, Error>(HTTPResponse{404, {}, ""});
            if (auto* error = std::get_if<Error>(&answer))
                return Promise<HTTPResponse>::rejected(*error);
            auto [promise, resolver] = Promise<HTTPResponse>::pending();
            DispatchQueue::main().async(
                [resolver, reply = std::get<HTTPResponse>(answer)] { resolver.fulfill(reply); });
            return promise;
        });
    }
    ~FakeFeedbackService() { Quillet::setFeedbackSender(nullptr); }

    static HTTPResponse ok(const std::string& data) {
        return {200, {}, R"({"status":"ok","msg":"ok","data":)" + data + "}"};
    }

    [[nodiscard]] size_t countPath(const std::string& fragment) const {
        size_t n = 0;
        // The comparison adds 1 per matching request, so a URL holding the fragment twice still
        // counts once.
        for (const auto& request : requests)
            n += request.url.find(fragment) != std::string::npos;
        return n;
    }

    std::vector<HTTPRequest> requests;
    Responder responder;
};

// A token text for the service at the domain, expiring at the given time.
inline std::string makeTokenText(double timestamp, const std::string& domain = "https://fb.example/api",
                                 const std::string& webDomainMember = R"("web_domain":"https://web.example/p",)") {
    // webDomainMember is pasted in as raw JSON and has to bring its own trailing comma.
    const std::string json = R"({"product_tag":"velkor","timestamp":)" + std::to_string(timestamp) +
                             R"(,"user_info":{"uid":"u1"},)" + webDomainMember + R"("fb_domain":")" + domain + R"("})";
    return "v1:" + base64String(byteSpan(json));
}

inline std::string makeUploadTokenText(double timestamp) {
    return "dv:" + base64String(byteSpan(R"({"timestamp":)" + std::to_string(timestamp) + "}"));
}
