// Bytes from an outside address, decoded as the wallpaper loader decodes them.
#include "Common/Tools/RemoteImageLoader.h"
#include "fuzz/support/FuzzCheck.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The image plug-ins are found through the application object.
    static int argc = 1;
    static char name[] = "remote_image_fuzzer";
    static char* argv[] = {name, nullptr};
    static auto* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto image = RemoteImageLoader::decode(bytes)) {
        FUZZ_CHECK(!image->isNull());
        FUZZ_CHECK(qint64(image->width()) * image->height() <= RemoteImageLoader::kMaxPixels);
    }
    return 0;
}
