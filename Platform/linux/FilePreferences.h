#pragma once

#include "Platform/Preferences.h"

#include <filesystem>
#include <functional>
#include <memory>

// Preferences kept in one JSON file. Changes are gathered for a short while on the dispatch clock and then
// written together; the file is replaced as a whole (temporary file, then rename), so a crash leaves either the
// old or the new file, never half of one. A failed write is logged, reported, and tried again with the next change.
class FilePreferences final : public Preferences {
public:
    static constexpr double kWriteDelay = 1.0;
    // Told of every write that failed, with the file's folder, on the thread that wrote.
    // The folder, and the system's error number for why it could not be written (ENOSPC for a full disk).
    using WriteFailed = std::function<void(const std::filesystem::path& folder, int cause)>;

    // Reads the file when it exists. A file that cannot be read as preferences is set aside as "<file>.corrupt".
    explicit FilePreferences(std::filesystem::path file, double writeDelay = kWriteDelay, WriteFailed writeFailed = {});
    // The program's store: the file of the main bundle's identifier under the config folder. The programs install
    // it as the factory of Preferences::standard().
    [[nodiscard]] static std::shared_ptr<Preferences> standardStore();
    // The same, telling `writeFailed` of every write that failed.
    [[nodiscard]] static std::shared_ptr<Preferences> reportingStandardStore(WriteFailed writeFailed);
    // Writes what is still pending.
    ~FilePreferences() override;
    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

    [[nodiscard]] std::optional<PreferenceValue> value(std::string_view key) const override;
    void set(std::string_view key, PreferenceValue value) override;
    void remove(std::string_view key) override;
    [[nodiscard]] PreferenceValue::Dictionary dictionaryRepresentation() const override;
    bool synchronize() override;

    [[nodiscard]] const std::filesystem::path& file() const;
    // Returns once a write that has come due has finished.
    void waitForPendingWrites();

private:
    struct State;
    std::shared_ptr<State> state_;
};
