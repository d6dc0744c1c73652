#include "Platform/linux/LocalPlaces_linux.h"

#include "Platform/Paths.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mount table escapes blanks and backslashes as octal.
std::string unescapeMountField(const std::string& field) {
    std::string out;
    for (size_t at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && at + 3 < field.size()) {
            const std::string digits = field.substr(at + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out += char(std::stoi(digits, nullptr, 8));
                at += 3;
                continue;
            }
        }
        out += field[at];
    }
    return out;
}

// The type's description as written, untranslated: the interface speaks English whatever the system's language,
// while QMimeType::comment() answers in the system's.
std::string englishComment(const QMimeType& type) {
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/") + type.name() + ".xml");
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&in);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("comment") &&
            !reader.attributes().hasAttribute(QStringLiteral("xml:lang")))
            return reader.readElementText().toStdString();
    }
    return {};
}

} // namespace

std::string LinuxLocalPlaces::userShortName() const {
    // Asked from pool threads, where two look-ups may overlap: each brings its own buffer.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (std::size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}

std::optional<fs::path> LinuxLocalPlaces::standardFolder(Folder folder) const {
    fs::path path;
    switch (folder) {
    case Folder::desktop:
        path = Paths::desktop();
        break;
    case Folder::downloads:
        path = Paths::downloads();
        break;
    case Folder::documents:
        path = Paths::documents();
        break;
    case Folder::pictures:
        path = Paths::pictures();
        break;
    case Folder::music:
        path = Paths::music();
        break;
    case Folder::movies:
        path = Paths::videos();
        break;
    }
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error))
        return std::nullopt;
    return path;
}

std::vector<fs::path> LinuxLocalPlaces::volumesOf(const std::string& mountTable, const std::string& user) {
    std::vector<std::string> prefixes{"/mnt/"};
    if (!user.empty()) {
        prefixes.push_back("/media/" + user + "/");
        prefixes.push_back("/run/media/" + user + "/");
    }
    std::vector<fs::path> volumes;
    std::istringstream lines(mountTable);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint))
            continue;
        mountPoint = unescapeMountField(mountPoint);
        for (const auto& prefix : prefixes)
            if (mountPoint.size() > prefix.size() && mountPoint.starts_with(prefix) &&
                std::find(volumes.begin(), volumes.end(), fs::path(mountPoint)) == volumes.end()) {
                volumes.emplace_back(mountPoint);
                break;
            }
    }
    return volumes;
}

std::vector<fs::path> LinuxLocalPlaces::mountedVolumes() const {
    std::ifstream in("/proc/self/mounts");
    std::stringstream all;
    all << in.rdbuf();
    return volumesOf(all.str(), userShortName());
}

std::optional<std::string> LinuxLocalPlaces::typeDescription(const fs::path& path, bool isDirectory) const {
    static const QMimeDatabase database;
    QMimeType type;
    if (isDirectory)
        type = database.mimeTypeForName(QStringLiteral("inode/directory"));
    else
        type =
            database.mimeTypeForFile(QString::fromStdString(path.filename().string()), QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return std::nullopt;
    // The type is found anew for every name; only its description, which costs a locale lookup, is kept.
    std::lock_guard lock(comments_->mutex);
    auto found = comments_->byType.find(type.name().toStdString());
    if (found == comments_->byType.end())
        found = comments_->byType.emplace(type.name().toStdString(), englishComment(type)).first;
    if (found->second.empty())
        return std::nullopt;
    return found->second;
}
