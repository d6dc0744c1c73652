/*
 * Passes texts and events to the processors given to the constructor and stores the geometry as it
 * comes. Nothing here locks; DeviceRegistry guards the calls.
 */
#include "Input/Device/Device.h"

#include "Input/Device/Device+ConfigDocument.h"

namespace input {

Device::Device(int32_t platform, std::unique_ptr<PreProcessor> preProcessor,
               std::unique_ptr<PostProcessor> postProcessor)
    : platform_(platform), preProcessor_(std::move(preProcessor)), postProcessor_(std::move(postProcessor)),
      config_(std::make_unique<ConfigDocument>()) {}

// Defined where ConfigDocument is complete, because unique_ptr needs the whole type to delete it.
Device::~Device() = default;

std::unique_ptr<StagedEvent> Device::PreProcess(std::string_view text) const {
    if (!preProcessor_)
        return nullptr;
    return preProcessor_->Process(text);
}

void Device::PostProcess(CommonEvent& event) const {
    // Of the device classes only WindowsDevice supplies one; for the others the event stays
    // unchanged.
    if (postProcessor_)
        postProcessor_->Process(event);
}

void Device::SetDisplayInfo(const DisplaySize& displaySize, const DisplaySize& secondDisplaySize) {
    displaySize_ = displaySize;
    secondDisplaySize_ = secondDisplaySize;
}

void Device::SetClickableRegion(const ClickableRegion& region) {
    clickableRegion_ = region;
}

} // namespace input
