// Copies made on the simulated device at a key chord, so that the device-to-computer half of the clipboard has
// something to carry when a person drives the device.

#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDevice.h"

#include <cstring>
#include <rapidjson/document.h>

namespace {

// Windows virtual-key codes: the generic Ctrl, Shift and Alt, and their left and right keys.
constexpr int64_t kControl[] = {0x11, 0xA2, 0xA3};
constexpr int64_t kShift[] = {0x10, 0xA0, 0xA1};
constexpr int64_t kAlt[] = {0x12, 0xA4, 0xA5};
constexpr uint32_t kFormatDib = 8;
constexpr uint32_t kFormatUnicodeText = 13;

// UTF-16LE with its closing NUL, as the device's clipboard keeps text; the texts here are ASCII.
std::string unicodeText(const std::string& ascii) {
    // "Hi" becomes the six bytes 48 00 69 00 00 00.
    std::string bytes;
    for (char c : ascii) {
        // The cast matters where char is signed: a byte of 0x80 or more would be negative there
        // and pass as ASCII.
        bytes += static_cast<unsigned char>(c) < 0x80 ? c : '?';
        bytes += '\0';
    }
    return bytes + std::string(2, '\0');
}

template <std::size_t N> bool contains(const int64_t (&keys)[N], int64_t key) {
    for (int64_t candidate : keys)
        if (candidate == key)
            return true;
    return false;
}

bool isModifier(int64_t key) {
    return contains(kControl, key) || contains(kShift, key) || contains(kAlt, key);
}

// A 16 x 16 device-independent bitmap: a 40-byte header, then rows bottom-up, blue-green-red-unused.
std::string samplePicture() {
    constexpr int32_t kSide = 16;
    // 40 + 16 * 16 * 4 = 1064 bytes, all zero at first, so header fields that are not written
    // below stay 0, among them the compression field, where 0 means uncompressed.
    std::string dib(40 + kSide * kSide * 4, '\0');
    const auto put32 = [&dib](std::size_t at, uint32_t value) { std::memcpy(dib.data() + at, &value, 4); };
    const auto put16 = [&dib](std::size_t at, uint16_t value) { std::memcpy(dib.data() + at, &value, 2); };
    put32(0, 40);
    put32(4, kSide);
    put32(8, kSide);
    put16(12, 1);
    // At 32 bits a pixel each row is a multiple of four bytes, so rows need no padding.
    put16(14, 32);
    put32(20, kSide * kSide * 4);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            // The pixel at x 1, y 2 starts at 40 + (2 * 16 + 1) * 4 = 172 and gets blue 16, green
            // 32 and red 0xC0. The largest value, 15 * 16 = 240, still fits a byte.
            const std::size_t at = 40 + std::size_t(y * kSide + x) * 4;
            dib[at] = char(x * 16);
            dib[at + 1] = char(y * 16);
            dib[at + 2] = char(0xC0);
        }
    return dib;
}

} // namespace

// Follows the key messages as JSON, such as {"action":"kbd_press","key":162}, and keeps the
// modifiers now held in heldModifiers_. Text that does not parse or lacks either member is
// ignored.
void SimDevice::noteKeys(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return;
    const auto action = document.FindMember("action");
    const auto key = document.FindMember("key");
    if (action == document.MemberEnd() || !action->value.IsString() || key == document.MemberEnd() ||
        !key->value.IsInt64())
        return;
    const std::string kind(action->value.GetString(), action->value.GetStringLength());
    const int64_t code = key->value.GetInt64();
    if (isModifier(code)) {
        if (kind == "kbd_press")
            heldModifiers_.insert(code);
        else if (kind == "kbd_release")
            heldModifiers_.erase(code);
        // A modifier only changes the held set, so the chord has to end with another key.
        return;
    }
    // Releases of ordinary keys are passed over; otherwise one press and release would copy twice.
    if (kind != "kbd_press" && kind != "kbd_click")
        return;
    // Any of the three codes will do, since a keyboard message may name the generic key or its
    // left or right one.
    const auto held = [this](const int64_t(&keys)[3]) {
        for (int64_t candidate : keys)
            if (heldModifiers_.count(candidate))
                return true;
        return false;
    };
    if (held(kControl) && held(kShift) && held(kAlt))
        copyForChord(code);
}

// Does the copy that belongs to the key pressed with Ctrl, Shift and Alt held.
void SimDevice::copyForChord(int64_t key) {
    std::string what;
    if (key == kCopyTextKey) {
        clipboard_->copy({{kFormatUnicodeText, unicodeText("Copied on " + options_.deviceId)}});
        what = "text";
    } else if (key == kCopyImageKey) {
        clipboard_->copy({{kFormatDib, samplePicture()}});
        what = "image";
    } else if (key == kCopyFilesKey) {
        // Files supplied through the options take the place of the built-in sample, which has a
        // file, a folder and a file inside that folder.
        if (options_.copiedFiles)
            clipboard_->copyFiles(options_.copiedFiles());
        else
            clipboard_->copyFiles({{"notes.txt", "Notes from " + options_.deviceId + "\n"},
                                   {"Photos", "", true},
                                   {"Photos/sample.txt", "a picture's stand-in\n"}});
        what = "files";
    } else {
        // Leaves before the log call, so copyLog hears only of chords that copied something.
        return;
    }
    if (options_.copyLog)
        options_.copyLog(what);
}
