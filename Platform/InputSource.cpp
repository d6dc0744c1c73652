/*
 * Both accessors go through SharedInstance<InputSource>, and the setter moves its argument in.
 */
#include "Platform/InputSource.h"
#include "Platform/SharedInstance.h"

std::shared_ptr<InputSource> InputSource::shared() {
    return SharedInstance<InputSource>::get();
}

void InputSource::setShared(std::shared_ptr<InputSource> service) {
    SharedInstance<InputSource>::set(std::move(service));
}
