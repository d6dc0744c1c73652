#include "Module/Home/View/RemoteHelp/RemoteCodeHistory.h"

#include "Common/Storage/UserManager.h"

#include <algorithm>

namespace RemoteCodeHistory {

std::vector<std::string> saving(std::vector<std::string> list, const std::string& code) {
    if (code.empty())
        return list;
    std::erase(list, code);
    while (list.size() >= kLimit)
        list.erase(list.begin());
    list.push_back(code);
    return list;
}

std::vector<std::string> removing(std::vector<std::string> list, const std::string& code) {
    std::erase(list, code);
    return list;
}

void save(const std::string& code) {
    if (code.empty())
        return;
    auto& history = UserManager::shared().deviceIdHistory;
    history.set(saving(history.get(), code));
}

void remove(const std::string& code) {
    auto& history = UserManager::shared().deviceIdHistory;
    history.set(removing(history.get(), code));
}

std::vector<std::string> stored() {
    return UserManager::shared().deviceIdHistory.get();
}

} // namespace RemoteCodeHistory
