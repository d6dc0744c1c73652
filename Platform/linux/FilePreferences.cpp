#include "Platform/linux/FilePreferences.h"

#include "Platform/AtomicFile.h"
#include "Platform/Bundle.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/DispatchQueue.h"
#include "Platform/JsonParsing.h"
#include "Platform/Paths.h"
#include "Platform/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <nettle/base64.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

// File layout: one JSON object from key to a one-member object whose member names the kind of the value:
// {"data": Base64}, {"boolean": b}, {"integer": n}, {"real": x}, {"text": s}, {"array": [...]}, {"dictionary": {...}}.
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                                 rapidjson::kWriteNanAndInfFlag>;

constexpr int kMaxDepth = 128;

std::string base64(const PreferenceValue::Data& bytes) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), bytes.data());
    return text;
}

std::optional<PreferenceValue::Data> fromBase64(std::string_view text) {
    PreferenceValue::Data bytes(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx context;
    base64_decode_init(&context);
    size_t length = bytes.size();
    if (!base64_decode_update(&context, &length, bytes.data(), text.size(), text.data()) ||
        !base64_decode_final(&context))
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

void write(Writer& out, const PreferenceValue& value) {
    out.StartObject();
    switch (value.kind()) {
    case PreferenceValue::Kind::data: {
        out.Key("data");
        const std::string text = base64(*value.data());
        out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        break;
    }
    case PreferenceValue::Kind::boolean:
        out.Key("boolean");
        out.Bool(*value.boolean());
        break;
    case PreferenceValue::Kind::integer:
        out.Key("integer");
        out.Int64(*value.integer());
        break;
    case PreferenceValue::Kind::real:
        out.Key("real");
        out.Double(*value.real());
        break;
    case PreferenceValue::Kind::text:
        out.Key("text");
        out.String(value.text()->data(), static_cast<rapidjson::SizeType>(value.text()->size()));
        break;
    case PreferenceValue::Kind::array:
        out.Key("array");
        out.StartArray();
        for (const auto& element : *value.array())
            write(out, element);
        out.EndArray();
        break;
    case PreferenceValue::Kind::dictionary:
        out.Key("dictionary");
        out.StartObject();
        for (const auto& [key, element] : *value.dictionary()) {
            out.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            write(out, element);
        }
        out.EndObject();
        break;
    }
    out.EndObject();
}

std::string serialize(const PreferenceValue::Dictionary& values) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    for (const auto& [key, value] : values) {
        out.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        write(out, value);
    }
    out.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<PreferenceValue> read(const rapidjson::Value& json, int depth) {
    if (depth > kMaxDepth || !json.IsObject() || json.MemberCount() != 1)
        return std::nullopt;
    const auto& member = *json.MemberBegin();
    const std::string_view kind(member.name.GetString(), member.name.GetStringLength());
    const rapidjson::Value& v = member.value;
    if (kind == "data" && v.IsString())
        if (auto bytes = fromBase64({v.GetString(), v.GetStringLength()}))
            return PreferenceValue(std::move(*bytes));
    if (kind == "boolean" && v.IsBool())
        return PreferenceValue(v.GetBool());
    if (kind == "integer" && v.IsInt64())
        return PreferenceValue(v.GetInt64());
    if (kind == "real" && v.IsNumber())
        return PreferenceValue(v.GetDouble());
    if (kind == "text" && v.IsString())
        return PreferenceValue(std::string(v.GetString(), v.GetStringLength()));
    if (kind == "array" && v.IsArray()) {
        PreferenceValue::Array array;
        for (const auto& element : v.GetArray()) {
            auto item = read(element, depth + 1);
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        return PreferenceValue(std::move(array));
    }
    if (kind == "dictionary" && v.IsObject()) {
        PreferenceValue::Dictionary dictionary;
        for (const auto& entry : v.GetObject()) {
            auto item = read(entry.value, depth + 1);
            if (!item)
                return std::nullopt;
            dictionary.insert_or_assign(std::string(entry.name.GetString(), entry.name.GetStringLength()),
                                        std::move(*item));
        }
        return PreferenceValue(std::move(dictionary));
    }
    return std::nullopt;
}

// Replaces the file by a complete new one, readable by the user only (it holds the signed-in user's token).
bool replaceFile(const fs::path& file, std::string_view text, std::string& failure, int& cause) {
    if (!PrivateFile::createFolder(file.parent_path())) {
        cause = errno;
        failure = "cannot create " + file.parent_path().string();
        return false;
    }
    if (auto written = AtomicFile::write(file, text, 0600)) {
        cause = written->code();
        failure = written->description();
        return false;
    }
    return true;
}

void setAside(const fs::path& file) {
    std::error_code error;
    fs::rename(file, fs::path(file.string() + ".corrupt"), error);
    if (error)
        diagnosticLog(DiagnosticLevel::error, "cannot set aside " + file.string() + ": " + error.message());
}

PreferenceValue::Dictionary load(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error))
        return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        diagnosticLog(DiagnosticLevel::error, "cannot read preferences " + file.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();

    rapidjson::Document document;
    JsonParseFailure failure;
    const bool parsed = parseJson(document, content, true, failure);
    if (!parsed || !document.IsObject()) {
        const std::string reason =
            parsed ? std::string("not an object") : failure.reason + " at offset " + std::to_string(failure.offset);
        diagnosticLog(DiagnosticLevel::error, "preferences " + file.string() + " are unreadable (" + reason +
                                                  "); set aside as .corrupt and starting empty");
        setAside(file);
        return {};
    }
    PreferenceValue::Dictionary values;
    for (const auto& entry : document.GetObject()) {
        std::string key(entry.name.GetString(), entry.name.GetStringLength());
        if (auto value = read(entry.value, 0))
            values.insert_or_assign(std::move(key), std::move(*value));
        else
            diagnosticLog(DiagnosticLevel::warning, "preferences: dropped unreadable value of \"" + key + "\"");
    }
    return values;
}

} // namespace

struct FilePreferences::State : std::enable_shared_from_this<FilePreferences::State> {
    fs::path file;
    double writeDelay = kWriteDelay;
    WriteFailed writeFailed;

    mutable std::mutex mutex;
    PreferenceValue::Dictionary values;
    uint64_t changes = 0; // counts every change
    uint64_t written = 0; // the change count the file holds
    bool writeScheduled = false;

    std::mutex writeMutex; // one write at a time, each from the newest snapshot
    DispatchQueue queue{"com.velkor.preferences"};

    // Called with the mutex held.
    void changed() {
        ++changes;
        if (writeScheduled)
            return;
        writeScheduled = true;
        queue.asyncAfter(writeDelay, [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->writeNow();
        });
    }

    bool writeNow() {
        std::lock_guard writing(writeMutex);
        PreferenceValue::Dictionary snapshot;
        uint64_t generation = 0;
        {
            std::lock_guard lock(mutex);
            writeScheduled = false;
            if (changes == written)
                return true;
            snapshot = values;
            generation = changes;
        }
        std::string failure;
        int cause = 0;
        if (!replaceFile(file, serialize(snapshot), failure, cause)) {
            diagnosticLog(DiagnosticLevel::error, "preferences not saved to " + file.string() + ": " + failure);
            if (writeFailed)
                writeFailed(file.parent_path(), cause);
            return false;
        }
        std::lock_guard lock(mutex);
        written = std::max(written, generation);
        return true;
    }
};

FilePreferences::FilePreferences(fs::path file, double writeDelay, WriteFailed writeFailed)
    : state_(std::make_shared<State>()) {
    state_->file = std::move(file);
    state_->writeDelay = writeDelay;
    state_->writeFailed = std::move(writeFailed);
    state_->values = load(state_->file);
}

FilePreferences::~FilePreferences() {
    state_->writeNow();
}

std::optional<PreferenceValue> FilePreferences::value(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    auto found = state_->values.find(key);
    if (found == state_->values.end())
        return std::nullopt;
    return found->second;
}

void FilePreferences::set(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(state_->mutex);
    state_->values.insert_or_assign(std::string(key), std::move(value));
    state_->changed();
}

void FilePreferences::remove(std::string_view key) {
    std::lock_guard lock(state_->mutex);
    auto found = state_->values.find(key);
    if (found == state_->values.end())
        return;
    state_->values.erase(found);
    state_->changed();
}

PreferenceValue::Dictionary FilePreferences::dictionaryRepresentation() const {
    std::lock_guard lock(state_->mutex);
    return state_->values;
}

bool FilePreferences::synchronize() {
    return state_->writeNow();
}

const fs::path& FilePreferences::file() const {
    return state_->file;
}

void FilePreferences::waitForPendingWrites() {
    state_->queue.sync([] {});
}

std::shared_ptr<Preferences> FilePreferences::standardStore() {
    return reportingStandardStore({});
}

std::shared_ptr<Preferences> FilePreferences::reportingStandardStore(WriteFailed writeFailed) {
    return std::make_shared<FilePreferences>(Paths::config() / (Bundle::main()->bundleIdentifier() + ".json"),
                                             kWriteDelay, std::move(writeFailed));
}
