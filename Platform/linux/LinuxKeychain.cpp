#include "Platform/linux/LinuxKeychain.h"

#include "Platform/DiagnosticLog.h"
#include "Platform/Paths.h"

#include <filesystem>
#include <libsecret/secret.h>

namespace {

const SecretSchema* schema() {
    static const SecretSchema kSchema = {
        "org.velkor.Velkor.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &kSchema;
}

void clear(GError*& error) {
    if (error)
        g_error_free(error);
    error = nullptr;
}

constexpr const char* kSecretServiceName = "org.freedesktop.secrets";

// Whether the session bus knows a Secret Service: one runs (the name has an owner) or the bus can start one.
// Asking libsecret where none can answer costs every launch a wait for the failure, and without a session bus GIO
// first tries to launch a bus of its own.
bool secretServiceOnBus() {
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        const char* runtime = g_getenv("XDG_RUNTIME_DIR");
        std::error_code error;
        if (!runtime || !*runtime || !std::filesystem::exists(std::filesystem::path(runtime) / "bus", error))
            return false;
    }
    GError* error = nullptr;
    gchar* busAddress = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    clear(error);
    if (!busAddress)
        return false;
    // A connection of its own: the shared one would end the process should the bus go away.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        busAddress,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(busAddress);
    clear(error);
    if (!bus)
        return false;
    auto ask = [bus](const char* method, GVariant* parameters) -> GVariant* {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           method, parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    };
    bool found = false;
    if (GVariant* reply = ask("NameHasOwner", g_variant_new("(s)", kSecretServiceName))) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        found = owned;
        g_variant_unref(reply);
    }
    if (!found) {
        if (GVariant* reply = ask("ListActivatableNames", nullptr)) {
            GVariantIter* names = nullptr;
            g_variant_get(reply, "(as)", &names);
            const gchar* name = nullptr;
            while (!found && g_variant_iter_next(names, "&s", &name))
                found = g_strcmp0(name, kSecretServiceName) == 0;
            g_variant_iter_free(names);
            g_variant_unref(reply);
        }
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return found;
}

std::optional<std::string> lookupSecret(const std::string& service, const std::string& account, bool& failed) {
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, &error, "service", service.c_str(),
                                                            "account", account.c_str(), nullptr);
    failed = error != nullptr;
    clear(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string result(bytes, length);
    secret_value_unref(value);
    return result;
}

bool store(const std::string& service, const std::string& account, std::string_view bytes) {
    GError* error = nullptr;
    SecretValue* value = secret_value_new(bytes.data(), static_cast<gssize>(bytes.size()), "application/octet-stream");
    const std::string label = "Velkor: " + account;
    gboolean stored =
        secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error,
                                          "service", service.c_str(), "account", account.c_str(), nullptr);
    secret_value_unref(value);
    clear(error);
    return stored;
}

bool erase(const std::string& service, const std::string& account) {
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(),
                               nullptr);
    const bool failed = error != nullptr;
    clear(error);
    return !failed;
}

} // namespace

LinuxKeychain::LinuxKeychain() : LinuxKeychain(Options{}) {}

LinuxKeychain::LinuxKeychain(Options options)
    : options_(std::move(options)),
      file_(options_.fallbackFolder.empty() ? Paths::applicationSupport() / "Keychain" : options_.fallbackFolder) {}

LinuxKeychain::Backend LinuxKeychain::backend() {
    if (backend_ != Backend::undecided)
        return backend_;
    backend_ = Backend::file;
    if (options_.useSecretService && secretServiceOnBus()) {
        // Opening a session needs an answer from the service itself, not only a bus.
        GError* error = nullptr;
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        clear(error);
        if (service) {
            g_object_unref(service);
            backend_ = Backend::secretService;
        }
    }
    if (backend_ == Backend::file) {
        const std::string warning =
            "No Secret Service answered: secrets are kept in " + file_.path().string() + ", readable by this user only";
        warn(warning);
    }
    return backend_;
}

void LinuxKeychain::warn(const std::string& warning) const {
    if (options_.warn)
        options_.warn(warning);
    else
        diagnosticLog(DiagnosticLevel::warning, warning);
}

std::optional<KeychainFile::Items> LinuxKeychain::loadFile() {
    auto items = file_.load();
    if (items && !file_.damagedLines().empty() && !damageReported_) {
        damageReported_ = true;
        // The lines themselves may hold secrets: only their number is told.
        warn(std::to_string(file_.damagedLines().size()) + " damaged line(s) in " + file_.path().string() +
             " are kept as they are");
    }
    return items;
}

bool LinuxKeychain::usesSecretService() {
    std::lock_guard lock(mutex_);
    return backend() == Backend::secretService;
}

std::optional<std::string> LinuxKeychain::read(const std::string& service, const std::string& account) {
    auto found = lookup(service, account);
    if (found.status != KeychainLookup::Status::found)
        return std::nullopt;
    return std::move(found.value);
}

KeychainLookup LinuxKeychain::lookup(const std::string& service, const std::string& account) {
    std::lock_guard lock(mutex_);
    if (backend() == Backend::secretService) {
        bool failed = false;
        auto value = lookupSecret(service, account, failed);
        if (failed)
            return {KeychainLookup::Status::failed, {}};
        if (value)
            return {KeychainLookup::Status::found, std::move(*value)};
    }
    auto items = loadFile();
    if (!items)
        return {KeychainLookup::Status::failed, {}};
    auto it = items->find({service, account});
    if (it == items->end())
        return {KeychainLookup::Status::noItem, {}};
    std::string value = it->second;
    // An item kept in the file while no Secret Service answered moves into the service once one does.
    if (backend_ == Backend::secretService && store(service, account, value)) {
        items->erase(it);
        file_.store(*items);
    }
    return {KeychainLookup::Status::found, std::move(value)};
}

bool LinuxKeychain::save(const std::string& service, const std::string& account, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (backend() == Backend::secretService)
        return store(service, account, value);
    auto items = loadFile();
    if (!items)
        return false;
    (*items)[{service, account}] = std::string(value);
    return file_.store(*items);
}

bool LinuxKeychain::remove(const std::string& service, const std::string& account) {
    std::lock_guard lock(mutex_);
    bool removed = backend() != Backend::secretService || erase(service, account);
    auto items = loadFile();
    if (!items)
        return false;
    if (items->erase({service, account}))
        removed = file_.store(*items) && removed;
    return removed;
}
