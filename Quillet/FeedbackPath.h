#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillet {

// One query item of a portal route; an item without a value is left out of the route text.
struct FeedbackQueryItem {
    std::string name;
    std::optional<std::string> value;
};

// A route of the portal: the page, its query items and extra parameters for the page's client information.
class FeedbackPath final {
public:
    enum class Kind { home, add, supplement, detail, recordList, recordDetail };
    using Parameters = std::map<std::string, std::string>;

    explicit FeedbackPath(Kind kind = Kind::home, std::string id = {},
                          std::optional<std::vector<FeedbackQueryItem>> queryItems = std::nullopt,
                          std::optional<Parameters> parameters = std::nullopt);

    [[nodiscard]] static FeedbackPath home(std::optional<std::vector<FeedbackQueryItem>> items = std::nullopt,
                                           std::optional<Parameters> parameters = std::nullopt);
    [[nodiscard]] static FeedbackPath detail(std::string id,
                                             std::optional<std::vector<FeedbackQueryItem>> items = std::nullopt,
                                             std::optional<Parameters> parameters = std::nullopt);

    // The route from the path of a portal address; nothing for any other path.
    [[nodiscard]] static std::optional<FeedbackPath> fromPath(const std::optional<std::string>& path);

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] const std::optional<std::vector<FeedbackQueryItem>>& queryItems() const { return queryItems_; }
    [[nodiscard]] const std::optional<Parameters>& parameters() const { return parameters_; }

    // "/main", "/add", "/qa_detail/<id>", "/list" or "/detail/<id>", then "?" and the items that have values.
    [[nodiscard]] std::string path() const;

private:
    Kind kind_;
    std::string id_;
    std::optional<std::vector<FeedbackQueryItem>> queryItems_;
    std::optional<Parameters> parameters_;
};

} // namespace Quillet
