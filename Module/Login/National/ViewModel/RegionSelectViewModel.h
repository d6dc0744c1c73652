#pragma once

#include "Module/Login/National/ViewModel/CountryCode.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The model of the region picker: the frequently used regions and every region sorted by their sort key, the
// search over them, what each row and header shows, and handing the chosen code to the sign-in before the picker
// closes. Main thread only.
class RegionSelectViewModel final {
public:
    static constexpr double kRowHeight = 40;
    static constexpr double kHeaderHeight = 32;

    struct Row {
        std::string name;
        std::string code;
    };

    // `closeContainer` pops the picker off its page stack; it may be empty once the page is gone. The list is read
    // from `resource`, or from the program's "ctcode.txt" when none is named.
    explicit RegionSelectViewModel(std::function<void()> closeContainer,
                                   std::optional<std::filesystem::path> resource = std::nullopt);

    bool isSearching = false;
    std::string searchingText;

    [[nodiscard]] const std::vector<CountryCode>& allCountryCodes() const { return allCountryCodes_; }
    [[nodiscard]] const std::vector<CountryCode>& hotCountryCodes() const { return hotCountryCodes_; }
    [[nodiscard]] const std::vector<CountryCode>& searchResults() const { return searchResults_; }

    void updateSearch(const std::string& text);

    [[nodiscard]] int numberOfSections() const { return isSearching ? 1 : 2; }
    [[nodiscard]] int numberOfItems(int section) const;
    // Empty texts for an index outside the list.
    [[nodiscard]] Row row(int section, int index) const;
    // Nothing while searching: no header shows.
    [[nodiscard]] std::optional<std::string> headerText(int section) const;
    [[nodiscard]] double headerHeight() const { return isSearching ? 0 : kHeaderHeight; }
    // The name shown for an entry in the interface language.
    [[nodiscard]] static const std::string& shownName(const CountryCode& entry);

    // A row was chosen: the code becomes the sign-in's region and the picker closes.
    void selectRegion(const std::string& code);

    // The list of a resource in resource order; empty when it is missing or not exactly of the expected form.
    [[nodiscard]] static std::vector<CountryCode> loadCountryCodes(const std::optional<std::filesystem::path>& file);

private:
    [[nodiscard]] const std::vector<CountryCode>& listOf(int section) const;

    std::function<void()> closeContainer_;
    std::vector<CountryCode> allCountryCodes_;
    std::vector<CountryCode> hotCountryCodes_;
    std::vector<CountryCode> searchResults_;
};
