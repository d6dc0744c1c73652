#pragma once

// `normal` calls pass the peer's feature gate; `nonsupportForceRequest` calls are sent whatever it announced.
enum class PbRpcRequestPolitic {
    normal,
    nonsupportForceRequest,
};
