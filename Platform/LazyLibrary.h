#pragma once

#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>

namespace LazyLibraryDetail {

// Whether something ahead of the C library answers for what it offers: anything preloaded (an allocator, a socket
// wrapper), a sanitizer's runtime linked into the program, or the program's own stand-in for the allocator or a
// network call. A library must then bind as the loader binds it, or it would go around them.
inline bool callsMayBeInterposed() {
    const char* preload = std::getenv("LD_PRELOAD");
    if ((preload && *preload) || access("/etc/ld.so.preload", F_OK) == 0)
        return true;
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!libc)
        return true;
    bool interposed = false;
    for (const char* name : {"malloc", "free", "calloc", "realloc", "getaddrinfo", "socket", "connect"})
        interposed = interposed || dlsym(RTLD_DEFAULT, name) != dlsym(libc, name);
    dlclose(libc);
    return interposed;
}

} // namespace LazyLibraryDetail

// A shared library opened at its first use rather than by the loader at the program's start, and kept open for the
// life of the process. `Table` holds the entry points the caller uses; the binder names each of them.
template <typename Table> class LazyLibrary {
public:
    class Binding {
    public:
        template <typename Function> void operator()(const char* name, Function& slot) {
            slot = reinterpret_cast<Function>(dlsym(handle_, name));
            if (!slot)
                missing_ += std::string(missing_.empty() ? "" : ", ") + name;
        }

    private:
        friend class LazyLibrary;
        explicit Binding(void* handle) : handle_(handle) {}
        void* handle_;
        std::string missing_;
    };
    using Binder = void (*)(Binding&, Table&);

    // Where the library and what it brings along look up the symbols they use. `ownDependenciesFirst` suits a
    // library with many dependencies of its own that the program does not use: each lookup is answered within
    // them instead of after a walk past every library of the program, and the loading, which holds the loader's
    // lock (no other thread opens a library or starts a thread meanwhile), is over in about half the time. Where
    // something interposes calls ahead of the system libraries, the library binds as usual.
    enum class Lookup { programFirst, ownDependenciesFirst };

    // `what` begins the failure's text ("<what> could not be loaded: <reason>"); `onFailure` hears it once.
    LazyLibrary(std::string what, std::string file, Binder binder,
                std::function<void(const std::string&)> onFailure = {}, Lookup lookup = Lookup::programFirst)
        : what_(std::move(what)), file_(std::move(file)), binder_(binder), onFailure_(std::move(onFailure)),
          lookup_(lookup) {}

    // Opened by the first call on whichever thread makes it; later callers wait for that one. Null when the file
    // cannot be opened or lacks an entry point, and `failure()` then says why.
    [[nodiscard]] const Table* open() {
        std::call_once(once_, [this] { load(); });
        return opened_ ? &table_ : nullptr;
    }
    [[nodiscard]] const std::string& failure() {
        (void)open();
        return failure_;
    }
    // Another file in place of the usual one; before the first `open()`.
    void setFile(std::string file) { file_ = std::move(file); }

private:
    void load() {
        int mode = RTLD_NOW | RTLD_LOCAL;
        if (lookup_ == Lookup::ownDependenciesFirst && !LazyLibraryDetail::callsMayBeInterposed())
            mode |= RTLD_DEEPBIND;
        void* handle = dlopen(file_.c_str(), mode);
        if (!handle) {
            const char* reason = dlerror();
            fail(reason ? std::string(reason) : file_);
            return;
        }
        Binding binding(handle);
        binder_(binding, table_);
        // An older library than the one the program was built for: nothing of it is used.
        if (!binding.missing_.empty()) {
            fail(file_ + " lacks " + binding.missing_);
            return;
        }
        opened_ = true;
    }
    void fail(const std::string& reason) {
        failure_ = what_ + " could not be loaded: " + reason;
        if (onFailure_)
            onFailure_(failure_);
    }

    std::once_flag once_;
    std::string what_;
    std::string file_;
    Binder binder_;
    std::function<void(const std::string&)> onFailure_;
    Lookup lookup_;
    Table table_{};
    bool opened_ = false;
    std::string failure_;
};
