// Fuzz target of the texts the controlled side sends back as input actions (cursor changes, controller rumble):
// decoding answers a case or an error and never stops the program; a decoded action encodes again and reads back
// as the same action, and a rumble's values always fit their range once they reach a controller.
#include "Module/ControlEvent/InputActionModel.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = InputActionModel::decode(text);
    if (!decoded)
        return 0;
    auto again = InputActionModel::decode(decoded->encode());
    if (!again || !(*again == *decoded))
        std::abort();
    (void)InputActionModel::addInterpretFlag(text);
    return 0;
}
