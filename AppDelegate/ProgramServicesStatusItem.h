#pragma once

#include <memory>

class StatusItem;

// The program's item in the desktop's tray.
class ProgramServicesStatusItem final {
public:
    ProgramServicesStatusItem() = delete;

    // The tray icon with the asset catalogue's image; a click on the icon counts as a reopen of the running
    // program's delegate.
    [[nodiscard]] static std::shared_ptr<StatusItem> make();
};
