/*
 * Joins the Android and Windows label converters in the shared mobile transformer, which does the
 * conversion, and offers the pair as one shared constant instance.
 */
#include "Input/Transformer/AndroidToWindowsTransformer.h"

#include "Input/Converter/AndroidLabelKeycodeConverter.h"
#include "Input/Converter/WindowsLabelKeycodeConverter.h"

namespace input {

AndroidToWindowsTransformer::AndroidToWindowsTransformer()
    : MobileCommonToWindowsTransformer(&AndroidLabelKeycodeConverter::GetInstance(),
                                       &WindowsLabelKeycodeConverter::GetInstance()) {}

const AndroidToWindowsTransformer& AndroidToWindowsTransformer::GetInstance() {
    // Built on the first call; C++ makes this initialisation thread-safe.
    static const AndroidToWindowsTransformer transfomer;
    return transfomer;
}

} // namespace input
