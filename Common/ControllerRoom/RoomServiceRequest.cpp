#include "Common/ControllerRoom/RoomServiceRequest.h"

#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/DataResponse.h"

namespace {

RoomServiceRequest::Send& replacement() {
    static RoomServiceRequest::Send send;
    return send;
}

} // namespace

Promise<JoinRoomResponse> RoomServiceRequest::send(const API& target) {
    if (replacement())
        return replacement()(target);
    return makeAPIRequest<DataResponse<JoinRoomResponse>>(target).map(
        [](const DataResponse<JoinRoomResponse>& reply) { return reply.data; });
}

void RoomServiceRequest::replaceForTesting(Send send) {
    replacement() = std::move(send);
}
