#pragma once

#include "Common/Storage/Network/APIPlugin.h"

// Signs the user out everywhere when the service answers that the stored token is no longer valid (code 1120).
class LogPlugin final : public APIPlugin {
public:
    void inspectResult(const HTTPClient::Result& result, const API& endpoint) const override;
};
