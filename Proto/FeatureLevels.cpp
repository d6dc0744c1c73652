#include "Proto/FeatureLevels.h"

#include "Proto/VexoPb.h"

FeatureLevels FeatureLevels::own() {
    FeatureLevels levels;
    levels.captureSetting = 6;
    levels.simpleAction = 2;
    levels.systemMetrics = 1;
    levels.privateScreen = 3;
    levels.fileTransferFtp = 2;
    levels.fileTransferFtp2 = 2;
    levels.clipboard = 2;
    levels.qosStat = 1;
    return levels;
}

FeatureLevels FeatureLevels::fromFlag(const VexoPb_FeatureFlag& flag) {
    FeatureLevels levels;
    levels.captureSetting = flag.ff_capture_setting();
    levels.simpleAction = flag.ff_simple_action();
    levels.systemMetrics = flag.ff_system_metrics();
    levels.privateScreen = flag.ff_private_screen();
    levels.updateAcquire = flag.ff_update_acquire();
    levels.fileTransferFtp = flag.ff_file_transfer_ftp();
    levels.fileTransferFtp2 = flag.ff_file_transfer_ftp2();
    levels.clipboard = flag.ff_clipboard();
    levels.qosStat = flag.ff_qos_stat();
    levels.bexaControl = flag.ff_bexa_control();
    levels.virtualMouseDevice = flag.ff_virtual_mouse_device();
    return levels;
}

FeatureLevels FeatureLevels::fromEchoResponse(const VexoPb_SimpleAction& response) {
    if (response.params_case() != VexoPb_SimpleAction::kFeatureFlag) {
        return {};
    }
    return fromFlag(response.feature_flag());
}

VexoPb_FeatureFlag FeatureLevels::toFlag() const {
    VexoPb_FeatureFlag flag;
    flag.set_ff_capture_setting(captureSetting);
    flag.set_ff_simple_action(simpleAction);
    flag.set_ff_system_metrics(systemMetrics);
    flag.set_ff_private_screen(privateScreen);
    flag.set_ff_update_acquire(updateAcquire);
    flag.set_ff_file_transfer_ftp(fileTransferFtp);
    flag.set_ff_file_transfer_ftp2(fileTransferFtp2);
    flag.set_ff_clipboard(clipboard);
    flag.set_ff_qos_stat(qosStat);
    flag.set_ff_bexa_control(bexaControl);
    flag.set_ff_virtual_mouse_device(virtualMouseDevice);
    return flag;
}
