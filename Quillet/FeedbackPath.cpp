#include "Quillet/FeedbackPath.h"

#include "Dravin/WebURL.h"

#include <regex>

namespace Quillet {

FeedbackPath::FeedbackPath(Kind kind, std::string id, std::optional<std::vector<FeedbackQueryItem>> queryItems,
                           std::optional<Parameters> parameters)
    : kind_(kind), id_(std::move(id)), queryItems_(std::move(queryItems)), parameters_(std::move(parameters)) {}

FeedbackPath FeedbackPath::home(std::optional<std::vector<FeedbackQueryItem>> items, std::optional<Parameters> p) {
    return FeedbackPath(Kind::home, {}, std::move(items), std::move(p));
}

FeedbackPath FeedbackPath::detail(std::string id, std::optional<std::vector<FeedbackQueryItem>> items,
                                  std::optional<Parameters> p) {
    return FeedbackPath(Kind::detail, std::move(id), std::move(items), std::move(p));
}

std::string FeedbackPath::path() const {
    std::string text;
    switch (kind_) {
    case Kind::home:
        text = "/main";
        break;
    case Kind::add:
    case Kind::supplement:
        text = "/add";
        break;
    case Kind::detail:
        text = "/qa_detail/" + id_;
        break;
    case Kind::recordList:
        text = "/list";
        break;
    case Kind::recordDetail:
        text = "/detail/" + id_;
        break;
    }
    if (!queryItems_ || queryItems_->empty())
        return text;
    text += "?";
    bool first = true;
    for (const auto& item : *queryItems_) {
        if (!item.value)
            continue;
        if (!first)
            text += "&";
        first = false;
        // The query characters stay, except those that would end or split a value.
        text += item.name + "=" + Dravin::percentEscaped(*item.value, "-._~/?");
    }
    return text;
}

std::optional<FeedbackPath> FeedbackPath::fromPath(const std::optional<std::string>& path) {
    if (!path)
        return std::nullopt;
    const std::string& p = *path;
    if (p.starts_with("/main") || p == "/")
        return FeedbackPath(Kind::home);
    if (p.starts_with("/add")) {
        static const std::regex supplement(R"(\/add\?action=add&id=(.+?))");
        return FeedbackPath(std::regex_match(p, supplement) ? Kind::supplement : Kind::add);
    }
    if (p.starts_with("/qa_detail"))
        return FeedbackPath(Kind::detail);
    if (p.starts_with("/list"))
        return FeedbackPath(Kind::recordList);
    if (p.starts_with("/detail"))
        return FeedbackPath(Kind::recordDetail);
    return std::nullopt;
}

} // namespace Quillet
