#pragma once

#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>

// The state of a task row: one case, with the fields that case carries (the others stay at their defaults).
// Coded as an object with one member named after the case, holding the case's fields.
struct FileTransferStatusModel {
    // In the declared order.
    enum class Case { wait, sendSuccess, acceptSuccess, paused, progress, failed, cancel };

    Case state = Case::wait;
    // wait: the task has reported its size and is being prepared.
    bool prepare = false;
    // paused: by the program (window closed, record restored) rather than by the user.
    bool isAuto = false;
    // paused, progress: the fraction reached.
    float progress = 0;
    // failed: the reason shown to the user.
    std::optional<std::string> reason;

    [[nodiscard]] static FileTransferStatusModel wait(bool prepare) { return {Case::wait, prepare}; }
    [[nodiscard]] static FileTransferStatusModel sendSuccess() { return {Case::sendSuccess}; }
    [[nodiscard]] static FileTransferStatusModel acceptSuccess() { return {Case::acceptSuccess}; }
    [[nodiscard]] static FileTransferStatusModel paused(bool isAuto, float progress) {
        return {Case::paused, false, isAuto, progress};
    }
    [[nodiscard]] static FileTransferStatusModel inProgress(float progress) {
        return {Case::progress, false, false, progress};
    }
    [[nodiscard]] static FileTransferStatusModel failed(std::optional<std::string> reason) {
        return {Case::failed, false, false, 0, std::move(reason)};
    }
    [[nodiscard]] static FileTransferStatusModel cancel() { return {Case::cancel}; }

    // The state a stored record comes back in when the window opens again: a queued task is paused at 0, a
    // running one paused where it was; every other state stays.
    [[nodiscard]] FileTransferStatusModel restored() const;
};

template <> struct json::Codec<FileTransferStatusModel> {
    static bool decode(Node node, FileTransferStatusModel& out, Decoder& decoder);
    static void encode(Writer& writer, const FileTransferStatusModel& value);
};
