#pragma once

#include "Common/ControllerRoom/SentProtoBufMessageChannel.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the clipboard manager needs of its control session. Called on the main thread.
class ClipboardDelegate {
public:
    virtual ~ClipboardDelegate() = default;

    // A clipboard request as an RPC of the session: answer required within 30 s. With a channel, a send the
    // channel refuses withdraws the call (its promise fails with the send result) and the callback hears the
    // result (0: the engine took it). Fails at once while the peer's clipboard level is 0.
    [[nodiscard]] virtual Promise<VexoPb_RpcResponse>
    sendClipboardRpc(const VexoPb_RpcRequest& request, std::optional<SentProtoBufMessageChannel> channel,
                     std::function<void(int)> channelResultBlock) = 0;
    // An answer to the peer, without response header, on the room's text channel.
    virtual void sendClipboardMessage(const VexoPb_ClipboardResponse& response) = 0;
    [[nodiscard]] virtual bool windowIsKey() = 0;
    // Nothing before the peer's echo answer.
    [[nodiscard]] virtual std::optional<VexoPb_FeatureFlag> peerFeatureList() = 0;
    [[nodiscard]] virtual std::optional<std::string> clipboardDeviceId() = 0;
    // Raw UTF-8 bytes on the text channel, for a peer without the clipboard protocol.
    virtual void sendClipboardText(const std::string& text) = 0;
    // Files copied here went to the peer without these links (named below their copied folder): the user hears
    // what the paste on the device lacks.
    virtual void clipboardFilesLeftOut(const std::vector<std::string>& names) = 0;
    // Files copied here went to the peer without these, whose names are not UTF-8 (shown as the user reads them).
    virtual void clipboardFilesNotUtf8(const std::vector<std::string>& names) = 0;
    // Files copied here were not sent at all: this name holds a character the device cannot hold in a name (a
    // backslash, which it reads as a folder, a line break).
    virtual void clipboardFilesRefused(const std::string& name) = 0;
    // A picture copied here was asked for but is too large to be read: the device got nothing.
    virtual void clipboardPictureTooLarge() = 0;
};
