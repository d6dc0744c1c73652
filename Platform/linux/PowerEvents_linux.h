#pragma once

#include "Platform/PowerEvents.h"

#include <memory>

// Sleep and wake from logind's PrepareForSleep signal on the system bus. Without a system bus or logind no
// event ever comes. Created, started and cancelled on the main thread.
class LinuxPowerEvents final : public PowerEvents {
public:
    LinuxPowerEvents();
    ~LinuxPowerEvents() override;

    void start(Handler handler) override;
    void cancel() override;

private:
    class Receiver;
    std::unique_ptr<Receiver> receiver_;
};
