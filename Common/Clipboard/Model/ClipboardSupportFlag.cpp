#include "Common/Clipboard/Model/ClipboardSupportFlag.h"

#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"

ClipboardSupportFlag clipboardSupportFlag(const std::optional<VexoPb_FeatureFlag>& peerLevels) {
    if (!peerLevels)
        return ClipboardSupportFlag::SimpleText;
    const FeatureLevels levels = FeatureLevels::fromFlag(*peerLevels);
    if (levels.clipboardFiles())
        return ClipboardSupportFlag::SupportFile;
    return levels.clipboardProtocol() ? ClipboardSupportFlag::RichTextFormat : ClipboardSupportFlag::SimpleText;
}
