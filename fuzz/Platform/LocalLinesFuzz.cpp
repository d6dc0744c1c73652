// Lines other programs of the user send to the local sockets: notifications (from the updater) and the single
// instance's requests. A line that decodes must survive being encoded and decoded again unchanged.
#include "Platform/linux/DistributedNotifications_linux.h"
#include "Platform/linux/SingleInstance.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : input.split('\n')) {
        if (line == SingleInstance::kReopen)
            continue;
        const auto notification = LinuxDistributedNotificationCenter::decode(line);
        if (!notification)
            continue;
        const auto again = LinuxDistributedNotificationCenter::decode(
            LinuxDistributedNotificationCenter::encode(notification->name, notification->userInfoJSON));
        FUZZ_CHECK(again && again->name == notification->name && again->userInfoJSON == notification->userInfoJSON);
    }
    return 0;
}
