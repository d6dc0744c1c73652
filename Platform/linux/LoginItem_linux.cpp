#include "Platform/linux/LoginItem_linux.h"

#include "Platform/AtomicFile.h"
#include "Platform/Paths.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Characters that force an Exec argument into double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// Escapes a desktop-entry string value.
std::string escapeValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

Error loginItemError(int code, std::string description) {
    return Error(std::string(LinuxLoginItem::errorDomain), code, std::move(description));
}

} // namespace

LinuxLoginItem::LinuxLoginItem(std::string id, fs::path program, std::string name)
    : id_(std::move(id)), program_(std::move(program)), name_(std::move(name)) {}

fs::path LinuxLoginItem::entryPath() const {
    return Paths::autostart() / (id_ + ".desktop");
}

std::string LinuxLoginItem::execArgument(const std::string& argument) {
    std::string percentEscaped;
    for (char c : argument) {
        percentEscaped += c;
        if (c == '%')
            percentEscaped += '%';
    }
    std::string quoted = percentEscaped;
    if (argument.empty() || argument.find_first_of(kReserved) != std::string::npos) {
        quoted = "\"";
        for (char c : percentEscaped) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    return escapeValue(quoted);
}

std::string LinuxLoginItem::entryText() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           escapeValue(name_) + "\nExec=" + execArgument(program_.string()) + " -startup\n" +
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::optional<Error> LinuxLoginItem::registerItem() {
    const fs::path path = entryPath();
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return loginItemError(error.value(),
                              "could not create " + path.parent_path().string() + ": " + error.message());
    const std::string text = entryText();
    if (auto failure = AtomicFile::write(path, text))
        return failure;
    if (readFile(path) != text)
        return loginItemError(1, "the autostart entry " + path.string() + " did not read back as written");
    return std::nullopt;
}

std::optional<Error> LinuxLoginItem::unregisterItem() {
    const fs::path path = entryPath();
    std::error_code error;
    fs::remove(path, error);
    if (error)
        return loginItemError(error.value(), "could not remove " + path.string() + ": " + error.message());
    if (fs::exists(fs::symlink_status(path)))
        return loginItemError(2, "the autostart entry " + path.string() + " is still there");
    return std::nullopt;
}

LoginItem::Status LinuxLoginItem::status() const {
    const auto text = readFile(entryPath());
    if (!text)
        return Status::notRegistered;

    bool inEntry = false;
    bool sawEntry = false;
    bool switchedOff = false;
    std::optional<std::string> exec;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        const std::string content = trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        if (content.front() == '[') {
            inEntry = content == "[Desktop Entry]";
            sawEntry = sawEntry || inEntry;
            continue;
        }
        if (!inEntry)
            continue;
        const auto equals = content.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = trimmed(std::string_view(content).substr(0, equals));
        const std::string value = trimmed(std::string_view(content).substr(equals + 1));
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            switchedOff = true;
        else if (key == "Exec")
            exec = value;
    }
    // An entry that no longer starts this program (moved, or written by hand) is not ours to count as on.
    if (!sawEntry || exec != execArgument(program_.string()) + " -startup")
        return Status::notFound;
    return switchedOff ? Status::requiresApproval : Status::enabled;
}
