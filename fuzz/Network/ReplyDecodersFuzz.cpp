// Every decoder of a service reply, and the reading of error details, on arbitrary bytes.

#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/ApplicationPinResponse.h"
#include "Common/Storage/Network/Response/ConfiguresResponse.h"
#include "Common/Storage/Network/Response/DeviceDetailResponse.h"
#include "Common/Storage/Network/Response/DeviceInitResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Storage/Network/Response/DravinResponse.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Common/Storage/Network/Response/LoginResponse.h"
#include "Common/Storage/Network/Response/MyDeviceListResponse.h"
#include "Common/Storage/Network/Response/PbErrorDetail.h"
#include "Common/Storage/Network/Response/UserInfoResponse.h"
#include "Common/Storage/Network/Response/WebViewTicketResponse.h"
#include "Common/Storage/Network/ResponseEnvelope.h"
#include "Platform/TestMainLoop.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

template <class T> void decode(std::string_view text) {
    (void)json::decode<DataResponse<T>>(text);
    (void)json::decode<T>(text);
}

TestMainLoop& loop() {
    // Decoded participants start their timers on the main queue.
    static auto driver = [] {
        auto made = std::make_shared<TestMainLoop>();
        installMainQueueDriver(made);
        return made;
    }();
    return *driver;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    loop();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)json::decode<BaseResponse>(text);
    const HTTPResponse response{200, {}, std::string(text)};
    auto checked = checkResponseEnvelope(response);
    if (!checked) {
        if (const APIError* error = APIError::from(checked.error())) {
            (void)error->responseJSON();
            (void)error->code();
            (void)error->msg();
            (void)error->data();
        }
    }
    decode<DevicesResponse>(text);
    decode<MyDeviceListResponse>(text);
    decode<DeviceDetailResponse>(text);
    decode<DeviceInitResponse>(text);
    decode<DeviceModel>(text);
    decode<ConfiguresResponse>(text);
    decode<JoinRoomResponse>(text);
    decode<LoginResponse>(text);
    decode<UserInfoResponse>(text);
    decode<WebViewTicketResponse>(text);
    decode<PbErrorDetail>(text);
    decode<ApplicationListResponse>(text);
    // The device page's cache file: whatever reads back writes out and reads back the same.
    if (auto cached = ApplicationListResponse::unarchive(text)) {
        const auto stored = cached->archive();
        const auto again = stored ? ApplicationListResponse::unarchive(*stored) : std::nullopt;
        FUZZ_CHECK(again && again->deviceAppList.size() == cached->deviceAppList.size());
    }
    decode<ApplicationPinResponse>(text);
    decode<DravinResponse>(text);
    decode<std::map<std::string, uint32_t>>(text);
    decode<std::map<std::string, std::map<std::string, int64_t>>>(text);

    // The records are gone: their timers' pending work runs as a no-op and leaves nothing behind.
    loop().drain();
    loop().advance(1.0);
    return 0;
}
