#pragma once

#include "Common/ControllerRoom/ConnectErrorType.h"
#include "Platform/Error.h"

#include <cstdint>
#include <optional>

// The last connection error of the process: written while connections fail, read and reset by the end-of-session
// report. Main thread only.
class ConnectErrorRecord final {
public:
    static constexpr int64_t kNoCode = -9999;

    [[nodiscard]] static ConnectErrorRecord& shared();

    // The type, and the code: the explicit one, else what the error carries (the service's reply code, else the
    // reply's HTTP status; -1 for a transport failure; an HTTP-client error's own code otherwise), else none.
    void record(ConnectErrorType type, std::optional<int64_t> code, const std::optional<Error>& error);
    void reset();

    ConnectErrorType errorType = ConnectErrorType::unknown;
    int64_t errorCode = kNoCode;

private:
    ConnectErrorRecord() = default;
};
