#pragma once

#include "Platform/AudioOutput.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The default sink's volume through PulseAudio (or a server that speaks its protocol). The connection runs on the
// library's threaded main loop; a read waits for its answer at most kReadTimeout and gives nothing after that.
// Sets are coalesced: while one is in flight only the latest value waits, so a slider drag sends no backlog.
// Nothing connects until the volume is first asked for or set, so a start-up does not wait on the sound server.
class PulseAudioOutput final : public AudioOutput {
public:
    static constexpr double kReadTimeout = 0.5;

    // Nothing: the user's default server.
    explicit PulseAudioOutput(std::optional<std::string> server = std::nullopt);
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    std::optional<float> volume() override;
    bool setVolume(float volume) override;

    struct State;

private:
    // False when there is no connection to use.
    bool connect();

    std::optional<std::string> server_;
    std::once_flag connectOnce_;
    std::shared_ptr<State> state_;
};
