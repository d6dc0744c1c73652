/*
 * Filters the home's weakly held registrations by page or by kind, and the lookups return owning
 * pointers that keep the found pages alive while the caller uses them.
 */
#include "Module/SpiltHome/ViewController/SpiltHomeBaseProtocol.h"

#include <algorithm>

// Erases every entry of the page, so one call undoes a double registration. Expired entries do not
// match and stay.
void SpiltHomeListenList::remove(const SpiltHomeBaseProtocol* page) {
    std::erase_if(items_, [page](const SpiltHomeBaseProtocolItem& item) {
        auto live = item.data.lock();
        return live && live.get() == page;
    });
}

std::vector<std::shared_ptr<SpiltHomeBaseProtocol>> SpiltHomeListenList::pages(SpiltHomePageType type) const {
    std::vector<std::shared_ptr<SpiltHomeBaseProtocol>> found;
    for (const auto& item : items_)
        if (auto page = item.data.lock(); page && page->pageType() == type)
            found.push_back(std::move(page));
    return found;
}

// A page registered twice is returned twice.
std::vector<std::shared_ptr<SpiltHomeBaseProtocol>> SpiltHomeListenList::pagesExcept(SpiltHomePageType type) const {
    std::vector<std::shared_ptr<SpiltHomeBaseProtocol>> found;
    for (const auto& item : items_)
        if (auto page = item.data.lock(); page && page->pageType() != type)
            found.push_back(std::move(page));
    return found;
}
