#include "Platform/linux/AudioOutputModule.h"
#include "Platform/linux/AudioOutput_pulse.h"

extern "C" __attribute__((visibility("default"))) AudioOutput* velkorMakeAudioOutput(int interfaceVersion) {
    if (interfaceVersion != AudioOutputModule::kInterfaceVersion)
        return nullptr;
    return new PulseAudioOutput();
}
