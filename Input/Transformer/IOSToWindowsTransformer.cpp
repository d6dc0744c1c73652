/*
 * Joins the iOS and Windows label converters in the shared mobile transformer, which does the
 * conversion, and offers the pair as one shared constant instance.
 */
#include "Input/Transformer/IOSToWindowsTransformer.h"

#include "Input/Converter/IOSLabelKeycodeConverter.h"
#include "Input/Converter/WindowsLabelKeycodeConverter.h"

namespace input {

IOSToWindowsTransformer::IOSToWindowsTransformer()
    : MobileCommonToWindowsTransformer(&IOSLabelKeycodeConverter::GetInstance(),
                                       &WindowsLabelKeycodeConverter::GetInstance()) {}

const IOSToWindowsTransformer& IOSToWindowsTransformer::GetInstance() {
    // Built on the first call, which C++ makes thread-safe.
    static const IOSToWindowsTransformer transfomer;
    return transfomer;
}

} // namespace input
