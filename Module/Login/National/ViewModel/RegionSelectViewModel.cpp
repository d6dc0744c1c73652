#include "Module/Login/National/ViewModel/RegionSelectViewModel.h"

#include "Common/Storage/UserManager.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Platform/Bundle.h"
#include "Resources/Localizable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

RegionSelectViewModel::RegionSelectViewModel(std::function<void()> closeContainer,
                                             std::optional<std::filesystem::path> resource)
    : closeContainer_(std::move(closeContainer)) {
    if (!resource)
        resource = Bundle::main()->pathForResource("ctcode", "txt");
    allCountryCodes_ = loadCountryCodes(resource);
    std::copy_if(allCountryCodes_.begin(), allCountryCodes_.end(), std::back_inserter(hotCountryCodes_),
                 [](const CountryCode& entry) { return entry.isHot; });
    // Stable: equal keys keep the resource's order.
    std::stable_sort(allCountryCodes_.begin(), allCountryCodes_.end(),
                     [](const CountryCode& a, const CountryCode& b) { return a.firstPinyin < b.firstPinyin; });
}

std::vector<CountryCode> RegionSelectViewModel::loadCountryCodes(const std::optional<std::filesystem::path>& file) {
    if (!file)
        return {};
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    auto decoded = json::decode<std::vector<CountryCode>>(text.str());
    return decoded ? std::move(decoded).value() : std::vector<CountryCode>{};
}

const std::string& RegionSelectViewModel::shownName(const CountryCode& entry) {
    return UserManager::shared().selectedLanguage.get() == "简体中文" ? entry.name : entry.name_en;
}

void RegionSelectViewModel::updateSearch(const std::string& text) {
    if (text.empty()) {
        isSearching = false;
        searchingText.clear();
        return;
    }
    isSearching = true;
    searchingText = text;
    searchResults_.clear();
    for (const auto& entry : allCountryCodes_) {
        if (entry.code.find(text) != std::string::npos || shownName(entry).find(text) != std::string::npos)
            searchResults_.push_back(entry);
    }
}

const std::vector<CountryCode>& RegionSelectViewModel::listOf(int section) const {
    if (isSearching)
        return searchResults_;
    return section == 0 ? hotCountryCodes_ : allCountryCodes_;
}

int RegionSelectViewModel::numberOfItems(int section) const {
    return int(listOf(section).size());
}

RegionSelectViewModel::Row RegionSelectViewModel::row(int section, int index) const {
    const auto& list = listOf(section);
    if (index < 0 || size_t(index) >= list.size())
        return {};
    return {shownName(list[size_t(index)]), list[size_t(index)].code};
}

std::optional<std::string> RegionSelectViewModel::headerText(int section) const {
    if (isSearching)
        return std::nullopt;
    return section == 0 ? Localizable::RegionSelect::Section::hot() : Localizable::RegionSelect::Section::other();
}

void RegionSelectViewModel::selectRegion(const std::string& code) {
    LoginManager::shared().regionCode.setValue(code);
    if (closeContainer_)
        closeContainer_();
}
