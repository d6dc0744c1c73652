#pragma once

#include <span>
#include <string_view>

class ColorAsset;

// Every named colour and every image name of the catalogue, in the order of their lists.
[[nodiscard]] std::span<const ColorAsset* const> allColorAssets();
[[nodiscard]] std::span<const std::string_view> allAssetImageNames();
