#include "Common/Tools/ProtobufFileApi/PbApiError.h"

#include <string>

const PbApiError* PbApiError::from(const Error& error) {
    return error.is(domain) ? error.payload<PbApiError>() : nullptr;
}

int32_t PbApiError::errorCode() const {
    switch (kind_) {
    case Case::requestTimeout:
        return 9998;
    case Case::nonsupportFeature:
        return 9999;
    case Case::noncompatibilityFeature:
        return 10000;
    case Case::sendFailed:
        return sendResult_;
    }
    return 0;
}

Error PbApiError::toError() const {
    static constexpr const char* kTexts[] = {"requestTimeout", "nonsupportFeature", "noncompatibilityFeature",
                                             "sendFailed"};
    Error error(std::string(domain), errorCode(), kTexts[static_cast<int>(kind_)]);
    error.setPayload(*this);
    return error;
}
