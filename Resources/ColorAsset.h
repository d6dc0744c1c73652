#pragma once

#include <QColor>
#include <mutex>
#include <string_view>

// A named colour of the asset catalogue. Every name has one constant in Resources/ColorAssets.h (generated), shared
// by all its users; its colour is read from the catalogue at the first use and kept. A name the catalogue lacks means
// the program was packaged without it, and ends the program.
class ColorAsset final {
public:
    explicit constexpr ColorAsset(const char* name) : name_(name) {}
    ColorAsset(const ColorAsset&) = delete;
    ColorAsset& operator=(const ColorAsset&) = delete;

    // The shared colour of a name known only at run time; a name the program does not use ends the program.
    [[nodiscard]] static const ColorAsset& named(std::string_view name);

    [[nodiscard]] std::string_view name() const { return name_; }
    // The same colour object at every read.
    [[nodiscard]] const QColor& color() const;

private:
    const char* name_;
    mutable std::once_flag loaded_;
    mutable QColor color_;
};
