#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeEvent.h"
#include "Module/SpiltHome/ViewModel/SpiltHomePageType.h"

#include <memory>
#include <vector>

// What the home window calls on the pages that listen to it. Pages override what they need.
class SpiltHomeBaseProtocol {
public:
    virtual ~SpiltHomeBaseProtocol() = default;
    virtual void receiveHomeEvent(const SpiltHomeEvent&) {}
    virtual void receivePopupEvent(const SpiltHomeEvent&) {}
    virtual void reloadData() {}
    [[nodiscard]] virtual SpiltHomePageType pageType() const { return SpiltHomePageType::unknow; }
    virtual void startLocalMonitor() {}
    virtual void stopListen() {}
};

// One registration in the home's listener list: the page, held weakly. An entry whose page has gone stays until
// removed and is skipped by every relay.
struct SpiltHomeBaseProtocolItem {
    std::weak_ptr<SpiltHomeBaseProtocol> data;
};

// The home's listener list.
class SpiltHomeListenList final {
public:
    // No check for an existing entry: a page shown again while registered is registered twice.
    void add(const std::shared_ptr<SpiltHomeBaseProtocol>& page) { items_.push_back({page}); }
    void remove(const SpiltHomeBaseProtocol* page);
    [[nodiscard]] const std::vector<SpiltHomeBaseProtocolItem>& items() const { return items_; }

    // The live pages of a kind (or of every kind but one), in registration order.
    [[nodiscard]] std::vector<std::shared_ptr<SpiltHomeBaseProtocol>> pages(SpiltHomePageType type) const;
    [[nodiscard]] std::vector<std::shared_ptr<SpiltHomeBaseProtocol>> pagesExcept(SpiltHomePageType type) const;

private:
    std::vector<SpiltHomeBaseProtocolItem> items_;
};
