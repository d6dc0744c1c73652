#pragma once

#include "Input/Converter/ConverterRegistry.h"
#include "Input/Core/InputTypes.h"
#include "Input/Device/DeviceRegistry.h"
#include "Input/Transformer/TransformerRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace input {

// The one entry into the conversion layer: devices, their display geometry, the conversion of one captured event
// to the target's text, and key and button lookups. Every failure is a result value (see InputTypes.h).
//
// Conversions and lookups may run on several threads at once; registration, removal and the geometry setters may
// run at the same time as them on another thread.
class InputManager final {
public:
    InputManager();
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // The process-wide instance, alive until program exit.
    [[nodiscard]] static InputManager& GetInstance();

    // The new id; kNotSupported for a platform number other than 0 to 3.
    [[nodiscard]] int32_t RegisterDevice(bool isLocal, int32_t platform);
    int32_t RemoveDevice(int32_t id);
    int32_t SetDisplayInfo(int32_t id, const DisplaySize& displaySize, const DisplaySize& secondDisplaySize);
    int32_t SetClickableRegion(int32_t id, const Point& topLeft, const Point& topRight, const Point& bottomRight,
                               const Point& bottomLeft);
    // All four values kUnset for an unknown id.
    [[nodiscard]] DisplayInfo GetDisplayInfo(int32_t id) const;

    // The target's JSON text for a captured text from a local source device, or the empty text when nothing is
    // to be sent: unknown devices, a source without display size, a text that is no event, no counterpart.
    [[nodiscard]] std::string TransformEvent(int32_t sourceId, int32_t targetId, std::string_view text) const;

    // kUnknownDevice when either id is unknown; kNotSupported without a transformer for the two platforms.
    [[nodiscard]] int32_t ConvertKeyCode(int32_t sourceId, int32_t targetId, int32_t keyCode) const;
    [[nodiscard]] std::string GetLabelByKeyCode(int32_t id, int32_t keyCode) const;
    [[nodiscard]] std::string GetLabelByButtonCode(int32_t id, int32_t buttonCode) const;
    [[nodiscard]] int32_t GetKeyCodeByLabel(int32_t id, std::string_view label) const;
    [[nodiscard]] int32_t GetButtonCodeByLabel(int32_t id, std::string_view label) const;

    [[nodiscard]] std::string LoadConfig(int32_t id, const std::string& path);
    [[nodiscard]] int32_t SaveConfig(int32_t id, const std::string& path, std::string_view text);

private:
    DeviceRegistry devices_;
    TransformerRegistry transformers_;
    ConverterRegistry converters_;
};

// The same operations on the process-wide instance.
[[nodiscard]] int32_t RegisterDevice(bool isLocal, int32_t platform);
int32_t RemoveDevice(int32_t id);
int32_t SetDisplayInfo(int32_t id, const DisplaySize& displaySize, const DisplaySize& secondDisplaySize);
int32_t SetClickableRegion(int32_t id, const Point& topLeft, const Point& topRight, const Point& bottomRight,
                           const Point& bottomLeft);
[[nodiscard]] DisplayInfo GetDisplayInfo(int32_t id);
[[nodiscard]] std::string TransformEvent(int32_t sourceId, int32_t targetId, std::string_view text);
[[nodiscard]] int32_t ConvertKeyCode(int32_t sourceId, int32_t targetId, int32_t keyCode);
[[nodiscard]] std::string GetLabelByKeyCode(int32_t id, int32_t keyCode);
[[nodiscard]] std::string GetLabelByButtonCode(int32_t id, int32_t buttonCode);
[[nodiscard]] int32_t GetKeyCodeByLabel(int32_t id, std::string_view label);
[[nodiscard]] int32_t GetButtonCodeByLabel(int32_t id, std::string_view label);
[[nodiscard]] std::string LoadConfig(int32_t id, const std::string& path);
[[nodiscard]] int32_t SaveConfig(int32_t id, const std::string& path, std::string_view text);

} // namespace input
