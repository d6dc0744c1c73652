#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Quillet/FeedbackRequestModels.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// What the feedback service answers. Every reply is first read as BaseResponse; only an "ok" one is read again
// as the DataResponse of its operation.
namespace Quillet {

struct BaseResponse {
    std::string status;
    std::optional<std::string> message;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("status", &BaseResponse::status), json::field("msg", &BaseResponse::message)};
    }
};

template <class T> struct DataResponse {
    std::string status;
    std::string message;
    T data{};
    static constexpr auto jsonFields() {
        return std::tuple{json::field("status", &DataResponse::status), json::field("msg", &DataResponse::message),
                          json::field("data", &DataResponse::data)};
    }
};

struct UploadTokenResponse {
    std::string token;
    std::optional<std::string> dvDomain;
    std::optional<std::string> dvProduct;
    std::optional<std::string> dvUploadUrl;
    std::optional<std::vector<std::int64_t>> fsizeLimit;
    std::optional<std::vector<std::string>> mimeLimit;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("token", &UploadTokenResponse::token),
                          json::field("dv_domain", &UploadTokenResponse::dvDomain),
                          json::field("dv_product", &UploadTokenResponse::dvProduct),
                          json::field("dv_upload_url", &UploadTokenResponse::dvUploadUrl),
                          json::field("fsizeLimit", &UploadTokenResponse::fsizeLimit),
                          json::field("mimeLimit", &UploadTokenResponse::mimeLimit)};
    }
};

struct LangModel {
    std::vector<std::string> langs;
    std::string defaultLang;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("langs", &LangModel::langs), json::field("default", &LangModel::defaultLang)};
    }
};

struct LangConfigs {
    std::optional<std::string> productTag;
    LangModel lang;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("product_tag", &LangConfigs::productTag),
                          json::field("lang", &LangConfigs::lang)};
    }
};

struct Reply {
    std::int64_t id = 0;
    double lastUpdateTime = 0;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("id", &Reply::id), json::field("last_interaction_time", &Reply::lastUpdateTime)};
    }
};

struct FeedbackReplyResponse {
    std::vector<Reply> unread_list;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("unread_list", &FeedbackReplyResponse::unread_list)};
    }
};

struct StashResponse {
    std::string fbUrl;
    static constexpr auto jsonFields() { return std::tuple{json::field("fb_url", &StashResponse::fbUrl)}; }
};

struct AddFeedbackResponse {
    std::int64_t id = 0;
    static constexpr auto jsonFields() { return std::tuple{json::field("id", &AddFeedbackResponse::id)}; }
};

struct AddErrorCodeResponse {
    std::optional<std::string> id;
    static constexpr auto jsonFields() { return std::tuple{json::field("error_code_id", &AddErrorCodeResponse::id)}; }
};

struct GetCustomQuestionResponse {
    std::vector<FeedbackCustomQuestion> questions;
    std::int64_t total = 0;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("questions", &GetCustomQuestionResponse::questions),
                          json::field("total", &GetCustomQuestionResponse::total)};
    }
};

} // namespace Quillet
