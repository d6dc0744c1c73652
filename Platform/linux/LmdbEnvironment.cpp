#include "Platform/linux/LmdbEnvironment.h"

#include "Platform/KeyValueStore.h"
#include "Platform/Paths.h"
#include "Platform/linux/LmdbKeyValueStore.h"

#include <cstdio>
#include <lmdb.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Address space only: the file grows with what is stored.
constexpr size_t kMapSize = size_t(1) << 30;

// LMDB must not open one environment twice in a process.
std::mutex& registryMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::map<fs::path, std::weak_ptr<LmdbEnvironment>>& registry() {
    static auto* environments = new std::map<fs::path, std::weak_ptr<LmdbEnvironment>>();
    return *environments;
}

MDB_val value(std::string_view bytes) {
    return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}

struct ReadTransaction {
    MDB_txn* txn = nullptr;
    explicit ReadTransaction(MDB_env* env) {
        if (mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS)
            txn = nullptr;
    }
    ~ReadTransaction() {
        if (txn)
            mdb_txn_abort(txn);
    }
};

} // namespace

LmdbEnvironment::LmdbEnvironment(MDB_env* env, fs::path folder)
    : env_(env), folder_(std::move(folder)), maxKeySize_(static_cast<size_t>(mdb_env_get_maxkeysize(env))) {
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, 0, &txn) == MDB_SUCCESS) {
        if (mdb_dbi_open(txn, nullptr, 0, &dbi_) == MDB_SUCCESS)
            mdb_txn_commit(txn);
        else
            mdb_txn_abort(txn);
    }
}

LmdbEnvironment::~LmdbEnvironment() {
    mdb_env_close(env_);
}

std::shared_ptr<LmdbEnvironment> LmdbEnvironment::open(const fs::path& folder) {
    std::lock_guard lock(registryMutex());
    if (auto existing = registry()[folder].lock())
        return existing;

    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        std::fprintf(stderr, "key-value stores: cannot create %s\n", folder.c_str());
        return nullptr;
    }
    ::chmod(folder.c_str(), 0700);

    MDB_env* env = nullptr;
    int rc = mdb_env_create(&env);
    if (rc == MDB_SUCCESS)
        rc = mdb_env_set_mapsize(env, kMapSize);
    // No thread-local reader slots: a store is used from whichever thread calls it.
    if (rc == MDB_SUCCESS)
        rc = mdb_env_open(env, folder.c_str(), MDB_NOTLS | MDB_NOMETASYNC, 0600);
    if (rc != MDB_SUCCESS) {
        std::fprintf(stderr, "key-value stores: cannot open %s: %s\n", folder.c_str(), mdb_strerror(rc));
        if (env)
            mdb_env_close(env);
        return nullptr;
    }
    // Reader slots left by a process that crashed would otherwise pin old pages for ever.
    int stale = 0;
    mdb_reader_check(env, &stale);

    std::shared_ptr<LmdbEnvironment> environment(new LmdbEnvironment(env, folder));
    registry()[folder] = environment;
    return environment;
}

fs::path LmdbEnvironment::defaultFolder() {
    return Paths::applicationSupport() / "KeyValueStore";
}

bool LmdbEnvironment::initialize(const fs::path& folder) {
    auto environment = open(folder);
    if (!environment) {
        KeyValueStore::setOpener(nullptr);
        return false;
    }
    KeyValueStore::setOpener([environment](const std::string& id) { return environment->store(id); });
    return true;
}

std::shared_ptr<KeyValueStore> LmdbEnvironment::store(const std::string& id) {
    return std::make_shared<LmdbKeyValueStore>(shared_from_this(), id);
}

std::optional<std::string> LmdbEnvironment::get(std::string_view key) const {
    ReadTransaction read(env_);
    if (!read.txn)
        return std::nullopt;
    MDB_val k = value(key);
    MDB_val v{};
    if (mdb_get(read.txn, dbi_, &k, &v) != MDB_SUCCESS)
        return std::nullopt;
    return std::string(static_cast<const char*>(v.mv_data), v.mv_size);
}

bool LmdbEnvironment::put(std::string_view key, std::string_view bytes) {
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, 0, &txn) != MDB_SUCCESS)
        return false;
    MDB_val k = value(key);
    MDB_val v = value(bytes);
    if (mdb_put(txn, dbi_, &k, &v, 0) != MDB_SUCCESS) {
        mdb_txn_abort(txn);
        return false;
    }
    return mdb_txn_commit(txn) == MDB_SUCCESS;
}

bool LmdbEnvironment::erase(std::string_view key) {
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, 0, &txn) != MDB_SUCCESS)
        return false;
    MDB_val k = value(key);
    int rc = mdb_del(txn, dbi_, &k, nullptr);
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) {
        mdb_txn_abort(txn);
        return false;
    }
    return mdb_txn_commit(txn) == MDB_SUCCESS;
}

std::vector<std::string> LmdbEnvironment::keysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    ReadTransaction read(env_);
    MDB_cursor* cursor = nullptr;
    if (!read.txn || mdb_cursor_open(read.txn, dbi_, &cursor) != MDB_SUCCESS)
        return keys;
    MDB_val k = value(prefix);
    MDB_val v{};
    for (int rc = mdb_cursor_get(cursor, &k, &v, MDB_SET_RANGE); rc == MDB_SUCCESS;
         rc = mdb_cursor_get(cursor, &k, &v, MDB_NEXT)) {
        std::string_view key(static_cast<const char*>(k.mv_data), k.mv_size);
        if (key.substr(0, prefix.size()) != prefix)
            break;
        keys.emplace_back(key.substr(prefix.size()));
    }
    mdb_cursor_close(cursor);
    return keys;
}
