#pragma once

#include "Platform/Pasteboard.h"

#include <memory>

class QClipboard;
class QObject;

// The pasteboard on the application's QClipboard (the X11 CLIPBOARD selection). Types map to MIME types:
// utf8 text ↔ text/plain;charset=utf-8 (plain text/plain reads the same), utf16 text ↔ text/plain;charset=utf-16,
// plain text → text/plain, html ↔ text/html, rtf ↔ text/rtf, png ↔ image/png, tiff ↔ image/tiff, file URLs ↔
// text/uri-list with one item per URL. Any other image Qt can decode is listed as tiff too and read as a TIFF of
// 8-bit samples; a TIFF written here also serves image/png to whoever asks. Needs a QGuiApplication.
class QtPasteboard final : public Pasteboard {
public:
    QtPasteboard();
    ~QtPasteboard() override;

    [[nodiscard]] int64_t changeCount() const override { return changeCount_; }
    [[nodiscard]] std::optional<std::vector<std::vector<std::string>>> itemTypes() const override;
    [[nodiscard]] std::optional<std::string> data(std::string_view type) const override;
    // A TIFF of another picture is decoded and encoded by the work, from bytes taken now.
    [[nodiscard]] Reading dataReading(std::string_view type) const override;
    [[nodiscard]] std::optional<std::string> itemData(size_t item, std::string_view type) const override;
    void clearContents() override;
    void writeItems(const std::vector<PasteboardItem>& items) override;

private:
    QClipboard* clipboard_;
    std::unique_ptr<QObject> context_;
    int64_t changeCount_ = 0;
};
