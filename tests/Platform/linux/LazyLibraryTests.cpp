// Opening a library at its first use without going around what stands in for the C library.

#include "Platform/LazyLibrary.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets LD_PRELOAD for one test and puts back what was there.
class PreloadSetting {
public:
    explicit PreloadSetting(const char* value) {
        if (const char* old = std::getenv("LD_PRELOAD"))
            previous_ = old;
        setenv("LD_PRELOAD", value, 1);
    }
    ~PreloadSetting() {
        if (previous_)
            setenv("LD_PRELOAD", previous_->c_str(), 1);
        else
            unsetenv("LD_PRELOAD");
    }

private:
    std::optional<std::string> previous_;
};

} // namespace

// A socket wrapper or an allocator given to the program through the preload list answers for the library's calls
// too: the library is then bound the usual way, through the program's scope.
TEST(LazyLibraryTest, AnythingPreloadedKeepsTheUsualBinding) {
    PreloadSetting preload("libwrapper-that-need-not-exist.so");
    EXPECT_TRUE(LazyLibraryDetail::callsMayBeInterposed());
}
