#pragma once

#include "Common/Tools/WindowRecordStore.h"

// The window records in the program's settings, as global data values under their own keys.
class WindowRecordDefaults final : public WindowRecordStore {
public:
    [[nodiscard]] std::optional<std::string> data(const std::string& key) const override;
    void setData(const std::string& key, std::string bytes) override;
};
