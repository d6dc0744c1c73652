#include "Platform/Pasteboard.h"
#include "Platform/SharedInstance.h"

std::shared_ptr<Pasteboard> Pasteboard::general() {
    return SharedInstance<Pasteboard>::get();
}

void Pasteboard::setGeneral(std::shared_ptr<Pasteboard> pasteboard) {
    SharedInstance<Pasteboard>::set(std::move(pasteboard));
}
