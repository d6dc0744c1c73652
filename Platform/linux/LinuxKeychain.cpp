#include "Platform/linux/LinuxKeychain.h"

#include "Platform/DiagnosticLog.h"
#include "Platform/LazyLibrary.h"
#include "Platform/Paths.h"

#include <filesystem>
#include <libsecret/secret.h>
#include <mutex>

namespace {

// libsecret, with GIO and GObject under it, is opened when the keychain first asks a Secret Service rather than by
// the loader at the program's start: without a session bus it is never needed, and a start maps a third fewer
// libraries' worth of relocations without it.
struct SecretLibrary {
    decltype(&secret_password_lookup_binary_sync) password_lookup_binary_sync;
    decltype(&secret_password_store_binary_sync) password_store_binary_sync;
    decltype(&secret_password_clear_sync) password_clear_sync;
    decltype(&secret_service_get_sync) service_get_sync;
    decltype(&secret_value_new) value_new;
    decltype(&secret_value_get) value_get;
    decltype(&secret_value_unref) value_unref;
    decltype(&g_dbus_address_get_for_bus_sync) dbus_address_get_for_bus_sync;
    decltype(&g_dbus_connection_new_for_address_sync) dbus_connection_new_for_address_sync;
    decltype(&g_dbus_connection_call_sync) dbus_connection_call_sync;
    decltype(&g_dbus_connection_close_sync) dbus_connection_close_sync;
    decltype(&g_object_unref) object_unref;
};

void bindAll(LazyLibrary<SecretLibrary>::Binding& bind, SecretLibrary& l) {
    bind("secret_password_lookup_binary_sync", l.password_lookup_binary_sync);
    bind("secret_password_store_binary_sync", l.password_store_binary_sync);
    bind("secret_password_clear_sync", l.password_clear_sync);
    bind("secret_service_get_sync", l.service_get_sync);
    bind("secret_value_new", l.value_new);
    bind("secret_value_get", l.value_get);
    bind("secret_value_unref", l.value_unref);
    // GIO and GObject come with libsecret; the handle finds them among its own libraries.
    bind("g_dbus_address_get_for_bus_sync", l.dbus_address_get_for_bus_sync);
    bind("g_dbus_connection_new_for_address_sync", l.dbus_connection_new_for_address_sync);
    bind("g_dbus_connection_call_sync", l.dbus_connection_call_sync);
    bind("g_dbus_connection_close_sync", l.dbus_connection_close_sync);
    bind("g_object_unref", l.object_unref);
}

LazyLibrary<SecretLibrary>& sharedSecretLibrary() {
    // Never destroyed: another thread may still be in a call while the process exits.
    static auto* library = new LazyLibrary<SecretLibrary>("libsecret", LinuxKeychain::kSecretLibraryFile, &bindAll);
    return *library;
}

// Null, with the reason in the library's failure, when it cannot be opened.
const SecretLibrary* secretLibrary() {
    return sharedSecretLibrary().open();
}

const SecretLibrary& secret() {
    return *secretLibrary();
}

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
bool sessionBusMayExist() {
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// `libraryFailure` says why, when libsecret itself cannot be opened.
bool secretServiceOnBus(std::string& libraryFailure) {
    if (!sessionBusMayExist())
        return false;
    if (!secretLibrary()) {
        libraryFailure = sharedSecretLibrary().failure();
        return false;
    }
    GError* error = nullptr;
    gchar* busAddress = secret().dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    clear(error);
    if (!busAddress)
        return false;
    // A connection of its own: the shared one would end the process should the bus go away.
    GDBusConnection* bus = secret().dbus_connection_new_for_address_sync(
        busAddress,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(busAddress);
    clear(error);
    if (!bus)
        return false;
    auto ask = [bus](const char* method, GVariant* parameters) -> GVariant* {
        return secret().dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", method, parameters, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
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
    secret().dbus_connection_close_sync(bus, nullptr, nullptr);
    secret().object_unref(bus);
    return found;
}

std::optional<std::string> lookupSecret(const std::string& service, const std::string& account, bool& failed) {
    GError* error = nullptr;
    SecretValue* value = secret().password_lookup_binary_sync(schema(), nullptr, &error, "service", service.c_str(),
                                                              "account", account.c_str(), nullptr);
    failed = error != nullptr;
    clear(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret().value_get(value, &length);
    std::string result(bytes, length);
    secret().value_unref(value);
    return result;
}

bool store(const std::string& service, const std::string& account, std::string_view bytes) {
    GError* error = nullptr;
    SecretValue* value =
        secret().value_new(bytes.data(), static_cast<gssize>(bytes.size()), "application/octet-stream");
    const std::string label = "Velkor: " + account;
    gboolean stored =
        secret().password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error,
                                            "service", service.c_str(), "account", account.c_str(), nullptr);
    secret().value_unref(value);
    clear(error);
    return stored;
}

bool erase(const std::string& service, const std::string& account) {
    GError* error = nullptr;
    secret().password_clear_sync(schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(),
                                 nullptr);
    const bool failed = error != nullptr;
    clear(error);
    return !failed;
}

} // namespace

LinuxKeychain::LinuxKeychain() : LinuxKeychain(Options{}) {}

std::jthread LinuxKeychain::preloadSecretLibrary() {
    if (!sessionBusMayExist())
        return {};
    return std::jthread([] { (void)secretLibrary(); });
}

void LinuxKeychain::setSecretLibraryFileForTesting(std::string file) {
    sharedSecretLibrary().setFile(std::move(file));
}

LinuxKeychain::LinuxKeychain(Options options)
    : options_(std::move(options)),
      file_(options_.fallbackFolder.empty() ? Paths::applicationSupport() / "Keychain" : options_.fallbackFolder) {}

LinuxKeychain::Backend LinuxKeychain::backend() {
    if (backend_ != Backend::undecided)
        return backend_;
    backend_ = Backend::file;
    std::string libraryFailure;
    if (options_.useSecretService && secretServiceOnBus(libraryFailure)) {
        // Opening a session needs an answer from the service itself, not only a bus.
        GError* error = nullptr;
        SecretService* service = secret().service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        clear(error);
        if (service) {
            secret().object_unref(service);
            backend_ = Backend::secretService;
        }
    }
    if (backend_ == Backend::file) {
        std::string warning =
            "No Secret Service answered: secrets are kept in " + file_.path().string() + ", readable by this user only";
        if (!libraryFailure.empty())
            warning = libraryFailure + ". " + warning;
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
