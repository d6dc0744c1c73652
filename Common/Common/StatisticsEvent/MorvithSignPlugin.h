#pragma once

#include "Common/Storage/Network/Plugins/SignPlugin.h"
#include "MorvithSDK/RequestPlugin.h"

// The program's request signing for the event library's uploads: "X-Param-SIGN" over the request as the signing
// plug-in of the service API computes it, with the upload's own path.
class MorvithSignPlugin final : public Morvith::RequestPlugin {
public:
    MorvithSignPlugin() = default;
    explicit MorvithSignPlugin(SignPlugin signer) : signer_(std::move(signer)) {}

    [[nodiscard]] Morvith::Request prepare(Morvith::Request request,
                                           const Morvith::MorvithRequestAPI& target) const override;
    [[nodiscard]] std::string name() const override { return "SignPlugin"; }

private:
    SignPlugin signer_;
};
