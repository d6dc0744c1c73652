#pragma once

#include "Platform/AudioOutput.h"

#include <memory>

// The sound server's client lives in a module of its own: its library brings a dozen codec libraries that a start
// would otherwise load for nothing.
namespace AudioOutputModule {

inline constexpr int kInterfaceVersion = 1;
inline constexpr const char* kEntryName = "velkorMakeAudioOutput";
inline constexpr const char* kFileName = "libvelkor_audio.so";

using Entry = AudioOutput* (*)(int interfaceVersion);

// An output that loads the module when the volume is first asked for or set, and from then on is the module's
// PulseAudio output. Without the module, reads give nothing and sets fail.
[[nodiscard]] std::shared_ptr<AudioOutput> make();

} // namespace AudioOutputModule
