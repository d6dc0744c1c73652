#pragma once

class QWidget;
namespace Ruvane {
class ImageView;
}

// What the file-transfer overlays share: one turn a second about the image's centre, and covering the parent.
namespace FileTransferLoadingSupport {

inline constexpr const char* kRotationKey = "rotationAnimation";
inline constexpr double kTurnDuration = 1.0;

// Replaces a rotation already running.
void startRotation(Ruvane::ImageView* image);
void stopRotation(Ruvane::ImageView* image);
[[nodiscard]] bool isRotating(const Ruvane::ImageView* image);
// Keeps the overlay covering its current parent, through the parent's resizes.
void pinToEdges(QWidget* overlay);

} // namespace FileTransferLoadingSupport
