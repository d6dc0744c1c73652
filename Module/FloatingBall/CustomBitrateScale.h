#pragma once

#include <cstdint>

// The custom-bitrate slider's scale: finer at low rates. Its first 40 % covers 1 to 20 Mbit/s in steps of 1, the
// next 32 % 20 to 100 in steps of 5, the next 20 % 100 to 200 in steps of 10, the next 7 % 200 to 400 in steps of
// 50, the last 1 % gives 500.
namespace CustomBitrateScale {

inline constexpr std::int64_t kDefaultBitrate = 30;

[[nodiscard]] double convertBitrateToProgress(std::int64_t bitrate);
[[nodiscard]] std::int64_t convertProgressToBitrate(double progress);

} // namespace CustomBitrateScale

// The game-mode speed bar: a position on the track gives a value, nothing outside the track or on a track that
// has no width yet.
namespace ControlBarRule {

[[nodiscard]] bool valueAt(double x, double trackWidth, int valueMin, int valueMax, int& value);
// Fill width of a committed value.
[[nodiscard]] double fillWidth(int value, double trackWidth, int valueMin, int valueMax);

} // namespace ControlBarRule
