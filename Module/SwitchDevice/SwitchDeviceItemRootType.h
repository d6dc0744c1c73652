#pragma once

// What a row of the device sidebar stands for.
enum class SwitchDeviceItemRootType {
    oneDevice,
    // The section header of the account's devices.
    remoteDevice,
    allDevice,
    assistance,
    cloudPc,
};
