#pragma once

#include "Platform/LoginItem.h"

#include <filesystem>
#include <string>

// Launch at login through an XDG autostart entry, `<autostart folder>/<id>.desktop`, that starts the program
// with "-startup". The entry is written and removed by plain file I/O; its contents are the state.
class LinuxLoginItem final : public LoginItem {
public:
    LinuxLoginItem(std::string id, std::filesystem::path program, std::string name);

    [[nodiscard]] std::optional<Error> registerItem() override;
    [[nodiscard]] std::optional<Error> unregisterItem() override;
    [[nodiscard]] Status status() const override;

    [[nodiscard]] std::filesystem::path entryPath() const;
    [[nodiscard]] std::string entryText() const;

    // Quotes one argument of an Exec line, then escapes it as a desktop-entry string value.
    [[nodiscard]] static std::string execArgument(const std::string& argument);

    static constexpr std::string_view errorDomain = "LoginItem";

private:
    std::string id_;
    std::filesystem::path program_;
    std::string name_;
};
