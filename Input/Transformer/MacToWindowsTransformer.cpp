/*
 * Joins the Mac and Windows label converters in the shared desktop transformer, which does the
 * conversion, and offers the pair as one shared constant instance.
 */
#include "Input/Transformer/MacToWindowsTransformer.h"

#include "Input/Converter/MACLabelKeycodeConverter.h"
#include "Input/Converter/WindowsLabelKeycodeConverter.h"

namespace input {

MacToWindowsTransformer::MacToWindowsTransformer()
    : DeskCommonToWindowsTransformer(&MACLabelKeycodeConverter::GetInstance(),
                                     &WindowsLabelKeycodeConverter::GetInstance()) {}

const MacToWindowsTransformer& MacToWindowsTransformer::GetInstance() {
    // Built on the first call, which C++ makes thread-safe.
    static const MacToWindowsTransformer transfomer;
    return transfomer;
}

} // namespace input
