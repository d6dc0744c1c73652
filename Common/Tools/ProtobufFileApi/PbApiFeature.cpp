#include "Common/Tools/ProtobufFileApi/PbApiFeature.h"

#include "Proto/FeatureLevels.h"

std::string_view rawValue(PbApiFeature feature) {
    switch (feature) {
    case PbApiFeature::unknow:
        return "unknow";
    case PbApiFeature::ffCaptureSetting:
        return "ffCaptureSetting";
    case PbApiFeature::ffSimpleAction:
        return "ffSimpleAction";
    case PbApiFeature::ffSystemMetrics:
        return "ffSystemMetrics";
    case PbApiFeature::ffPrivateScreen:
        return "ffPrivateScreen";
    case PbApiFeature::ffUpdateAcquire:
        return "ffUpdateAcquire";
    case PbApiFeature::ffFileTransferFtp:
        return "ffFileTransferFtp";
    case PbApiFeature::ffFileTransferFtp2:
        return "ffFileTransferFtp2";
    case PbApiFeature::ffClipboard:
        return "ffClipboard";
    case PbApiFeature::ffQosStat:
        return "ffQosStat";
    }
    return "unknow";
}

std::optional<int32_t> featureLevel(const FeatureLevels& levels, PbApiFeature feature) {
    switch (feature) {
    case PbApiFeature::unknow:
        return std::nullopt;
    case PbApiFeature::ffCaptureSetting:
        return levels.captureSetting;
    case PbApiFeature::ffSimpleAction:
        return levels.simpleAction;
    case PbApiFeature::ffSystemMetrics:
        return levels.systemMetrics;
    case PbApiFeature::ffPrivateScreen:
        return levels.privateScreen;
    case PbApiFeature::ffUpdateAcquire:
        return levels.updateAcquire;
    case PbApiFeature::ffFileTransferFtp:
        return levels.fileTransferFtp;
    case PbApiFeature::ffFileTransferFtp2:
        return levels.fileTransferFtp2;
    case PbApiFeature::ffClipboard:
        return levels.clipboard;
    case PbApiFeature::ffQosStat:
        return levels.qosStat;
    }
    return std::nullopt;
}
