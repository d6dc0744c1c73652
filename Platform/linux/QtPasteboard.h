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
// On X11 another program's copy is never read on the main thread: its types and file URLs are read once per
// change on a worker with a connection of its own (X11SelectionReader), and the change counts once they are in;
// its data is read by the work of dataReading(), which a newer change or a silent owner ends with nothing.
// Elsewhere, and for this program's own copies, Qt's clipboard is read.
class QtPasteboard final : public Pasteboard {
public:
    QtPasteboard();
    ~QtPasteboard() override;

    [[nodiscard]] int64_t changeCount() const override;
    [[nodiscard]] ItemTypes itemTypes() const override;
    // Another program's data on X11 is read here, on the calling thread: dataReading() is the main thread's way.
    [[nodiscard]] std::optional<std::string> data(std::string_view type) const override;
    // A TIFF of another picture is decoded and encoded by the work, from bytes taken now; another program's copy on
    // X11 is read by the work.
    [[nodiscard]] Reading dataReading(std::string_view type) const override;
    [[nodiscard]] std::optional<std::string> itemData(size_t item, std::string_view type) const override;
    [[nodiscard]] FileUrls fileUrls() const override;
    void clearContents() override;
    void writeItems(const std::vector<PasteboardItem>& items) override;

    struct Contents;
    struct State;

private:
    struct X11;
    void changed();
    void readForeignChange(bool counts);
    [[nodiscard]] bool readsForeign() const;
    [[nodiscard]] const Contents& contents() const;

    QClipboard* clipboard_;
    std::unique_ptr<QObject> context_;
    std::shared_ptr<State> state_;
    std::unique_ptr<X11> x11_;
    bool writing_ = false;
};
