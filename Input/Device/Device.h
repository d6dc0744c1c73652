#pragma once

#include "Input/CommonEvent/CommonEvent.h"
#include "Input/Core/InputTypes.h"
#include "Input/Processor/PostProcessor.h"
#include "Input/Processor/PreProcessor.h"
#include "Input/StagedEvent/StagedEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace input {

// One end of a control session: its platform, the processors of the events coming from and going to it, and the
// display geometry against which absolute pointer positions are measured.
class Device {
public:
    Device(int32_t platform, std::unique_ptr<PreProcessor> preProcessor, std::unique_ptr<PostProcessor> postProcessor);
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    [[nodiscard]] int32_t platform() const { return platform_; }

    // The staged event of a text from this device; null without a pre-processor or for a text that is no event.
    [[nodiscard]] std::unique_ptr<StagedEvent> PreProcess(std::string_view text) const;
    void PostProcess(CommonEvent& event) const;

    void SetDisplayInfo(const DisplaySize& displaySize, const DisplaySize& secondDisplaySize);
    void SetClickableRegion(const ClickableRegion& region);
    [[nodiscard]] const DisplaySize& displaySize() const { return displaySize_; }
    [[nodiscard]] const DisplaySize& secondDisplaySize() const { return secondDisplaySize_; }
    [[nodiscard]] const ClickableRegion& clickableRegion() const { return clickableRegion_; }

    // The configuration file parsed into the device's document and written back compactly; the empty text when
    // the file cannot be opened or the document holds nothing. A file that does not parse keeps the old document.
    [[nodiscard]] std::string LoadConfig(const std::string& path);
    // Parses the text into the document (keeping the old one when it does not parse) and writes the document with
    // four-space indentation. kFileNotWritable when the file cannot be opened or written.
    [[nodiscard]] int32_t SaveConfig(const std::string& path, std::string_view text);

private:
    struct ConfigDocument;

    int32_t platform_;
    std::unique_ptr<PreProcessor> preProcessor_;
    std::unique_ptr<PostProcessor> postProcessor_;
    DisplaySize displaySize_;
    DisplaySize secondDisplaySize_;
    ClickableRegion clickableRegion_;
    std::unique_ptr<ConfigDocument> config_;
};

} // namespace input
