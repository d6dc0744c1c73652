#pragma once

#include "Common/Storage/VersionUpdateMessage.h"

#include <optional>
#include <string>
#include <vector>

// The paging rules of the new-features alert, apart from its widgets.
class VersionUpdateMessagePaging final {
public:
    static constexpr double kPageWidth = 658;
    static constexpr double kPageHeight = 477;
    static constexpr double kPictureHeight = 300;
    static constexpr double kDotSize = 8;
    static constexpr double kDotSpacing = 8;

    explicit VersionUpdateMessagePaging(std::vector<VersionUpdateMessagePopUpInfo> infos = {})
        : infos_(std::move(infos)) {}

    [[nodiscard]] const std::vector<VersionUpdateMessagePopUpInfo>& infos() const { return infos_; }
    [[nodiscard]] int count() const { return int(infos_.size()); }
    // The arrows go with a single page.
    [[nodiscard]] bool showsArrows() const { return count() != 1; }
    // Dots only for two pages or more.
    [[nodiscard]] bool showsDots() const { return count() >= 2; }
    [[nodiscard]] double dotsWidth() const { return (count() - 1) * kDotSpacing + count() * kDotSize; }
    // Before the first page comes the last, after the last the first.
    [[nodiscard]] int wrap(int page) const;
    // Whether the page has an action button: a button text that is not empty.
    [[nodiscard]] bool showsActionButton(int page) const;
    // The link the action button opens on a page; nothing unless it is a web address.
    [[nodiscard]] std::optional<std::string> link(int page) const;
    [[nodiscard]] std::optional<std::string> pictureAddress(int page) const;

    // Only http and https addresses with a host are followed: the texts come from the service.
    [[nodiscard]] static std::optional<std::string> webAddress(const std::optional<std::string>& text);

private:
    std::vector<VersionUpdateMessagePopUpInfo> infos_;
};
