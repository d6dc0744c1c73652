#pragma once

#include "Proto/VexoPbFwd.h"

#include <optional>

// The clipboard protocol level agreed with the peer: plain text only, rich formats, rich formats and files.
enum class ClipboardSupportFlag { SimpleText = 0, RichTextFormat = 1, SupportFile = 2 };

// From the peer's levels: before the echo answer (nothing yet) only plain text travels.
[[nodiscard]] ClipboardSupportFlag clipboardSupportFlag(const std::optional<VexoPb_FeatureFlag>& peerLevels);
