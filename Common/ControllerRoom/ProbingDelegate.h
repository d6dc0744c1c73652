#pragma once

#include "Proto/VexoPbFwd.h"

// Sends one echo probe on the control channel, stamped like any message of the room.
class ProbingDelegate {
public:
    virtual ~ProbingDelegate() = default;
    virtual int sentProtoBufControlMessage(const VexoPb_Message& pbMessage) = 0;
};
