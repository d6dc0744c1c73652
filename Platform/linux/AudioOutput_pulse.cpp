#include "Platform/linux/AudioOutput_pulse.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pulse/pulseaudio.h>

namespace {

constexpr char kDefaultSink[] = "@DEFAULT_SINK@";

// One read: the answer lands here, possibly after the reader stopped waiting.
struct Read {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<float> value;
};

} // namespace

struct PulseAudioOutput::State {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::mutex mutex;
    std::condition_variable stateChanged;
    pa_context_state_t contextState = PA_CONTEXT_UNCONNECTED;
    // Sets in flight and the one waiting behind them (guarded by the loop's lock).
    bool setting = false;
    bool setIssued = false;
    std::optional<float> pending;

    bool ready(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex);
        stateChanged.wait_for(lock, wait,
                              [&] { return contextState == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(contextState); });
        return contextState == PA_CONTEXT_READY;
    }
};

namespace {

void contextStateChanged(pa_context* context, void* userdata) {
    auto* state = static_cast<PulseAudioOutput::State*>(userdata);
    {
        std::lock_guard lock(state->mutex);
        state->contextState = pa_context_get_state(context);
    }
    state->stateChanged.notify_all();
}

void sinkVolumeRead(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* holder = static_cast<std::shared_ptr<Read>*>(userdata);
    auto& read = **holder;
    if (eol == 0 && info) {
        std::lock_guard lock(read.mutex);
        read.value = float(pa_cvolume_avg(&info->volume)) / float(PA_VOLUME_NORM);
        return;
    }
    {
        std::lock_guard lock(read.mutex);
        read.finished = true;
    }
    read.done.notify_all();
    delete holder;
}

void startSet(PulseAudioOutput::State* state);

void setFinished(pa_context*, int, void* userdata) {
    auto* state = static_cast<PulseAudioOutput::State*>(userdata);
    state->setting = false;
    if (state->pending)
        startSet(state);
}

void sinkReadForSet(pa_context* context, const pa_sink_info* info, int eol, void* userdata) {
    auto* state = static_cast<PulseAudioOutput::State*>(userdata);
    if (eol != 0) {
        // No sink answered: the wanted value is dropped rather than retried for ever.
        if (!state->setIssued) {
            state->setting = false;
            state->pending.reset();
        }
        return;
    }
    if (!info || !state->pending)
        return;
    const float wanted = std::clamp(*state->pending, 0.0f, 1.0f);
    state->pending.reset();
    state->setIssued = true;
    pa_cvolume volume;
    pa_cvolume_set(&volume, info->volume.channels, pa_volume_t(wanted * float(PA_VOLUME_NORM) + 0.5f));
    if (pa_operation* op = pa_context_set_sink_volume_by_name(context, kDefaultSink, &volume, setFinished, state))
        pa_operation_unref(op);
    else
        state->setting = false;
}

// Runs with the loop's lock held.
void startSet(PulseAudioOutput::State* state) {
    state->setting = true;
    state->setIssued = false;
    pa_operation* op = pa_context_get_sink_info_by_name(state->context, kDefaultSink, sinkReadForSet, state);
    if (op)
        pa_operation_unref(op);
    else
        state->setting = false;
}

} // namespace

PulseAudioOutput::PulseAudioOutput(std::optional<std::string> server)
    : server_(std::move(server)), state_(std::make_shared<State>()) {}

bool PulseAudioOutput::connect() {
    std::call_once(connectOnce_, [this] {
        state_->loop = pa_threaded_mainloop_new();
        if (!state_->loop)
            return;
        state_->context = pa_context_new(pa_threaded_mainloop_get_api(state_->loop), "Velkor");
        if (!state_->context)
            return;
        pa_context_set_state_callback(state_->context, contextStateChanged, state_.get());
        if (pa_context_connect(state_->context, server_ ? server_->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN,
                               nullptr) < 0) {
            std::lock_guard lock(state_->mutex);
            state_->contextState = PA_CONTEXT_FAILED;
            return;
        }
        pa_threaded_mainloop_start(state_->loop);
    });
    return state_->context != nullptr;
}

PulseAudioOutput::~PulseAudioOutput() {
    if (state_->loop)
        pa_threaded_mainloop_stop(state_->loop);
    if (state_->context) {
        pa_context_disconnect(state_->context);
        pa_context_unref(state_->context);
    }
    if (state_->loop)
        pa_threaded_mainloop_free(state_->loop);
}

std::optional<float> PulseAudioOutput::volume() {
    const auto wait = std::chrono::milliseconds(int(kReadTimeout * 1000));
    if (!connect() || !state_->ready(wait))
        return std::nullopt;
    auto read = std::make_shared<Read>();
    pa_threaded_mainloop_lock(state_->loop);
    auto* holder = new std::shared_ptr<Read>(read);
    pa_operation* op = pa_context_get_sink_info_by_name(state_->context, kDefaultSink, sinkVolumeRead, holder);
    if (op)
        pa_operation_unref(op);
    else
        delete holder;
    pa_threaded_mainloop_unlock(state_->loop);
    if (!op)
        return std::nullopt;
    std::unique_lock lock(read->mutex);
    if (!read->done.wait_for(lock, wait, [&] { return read->finished; }))
        return std::nullopt;
    return read->value;
}

bool PulseAudioOutput::setVolume(float volume) {
    if (!connect() || !state_->ready(std::chrono::milliseconds(int(kReadTimeout * 1000))))
        return false;
    pa_threaded_mainloop_lock(state_->loop);
    state_->pending = volume;
    if (!state_->setting)
        startSet(state_.get());
    pa_threaded_mainloop_unlock(state_->loop);
    return true;
}
