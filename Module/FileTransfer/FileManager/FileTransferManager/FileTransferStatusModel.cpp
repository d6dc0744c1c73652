#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusModel.h"

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferCaseCoding.h"

#include <array>
#include <string_view>

namespace {

using Case = FileTransferStatusModel::Case;

constexpr std::array<std::string_view, 7> kCaseNames = {"wait",     "sendSuccess", "acceptSuccess", "paused",
                                                        "progress", "failed",      "cancel"};

// The members a case carries, each required but "reason".
bool decodeFields(json::Node fields, FileTransferStatusModel& out, json::Decoder& decoder) {
    const auto required = [&](std::string_view name, auto& target) {
        auto scope = decoder.key(name);
        const auto node = fields.member(name);
        if (!node)
            return decoder.fail(json::keyNotFound, "The required member is missing.");
        return json::Codec<std::remove_reference_t<decltype(target)>>::decode(*node, target, decoder);
    };
    switch (out.state) {
    case Case::wait:
        return required("prepare", out.prepare);
    case Case::paused:
        return required("auto", out.isAuto) && required("progress", out.progress);
    case Case::progress:
        return required("progress", out.progress);
    case Case::failed: {
        auto scope = decoder.key("reason");
        const auto node = fields.member("reason");
        return !node || json::Codec<std::optional<std::string>>::decode(*node, out.reason, decoder);
    }
    case Case::sendSuccess:
    case Case::acceptSuccess:
    case Case::cancel:
        return true;
    }
    return true;
}

} // namespace

FileTransferStatusModel FileTransferStatusModel::restored() const {
    if (state == Case::wait)
        return paused(true, 0);
    if (state == Case::progress)
        return paused(true, progress);
    return *this;
}

bool json::Codec<FileTransferStatusModel>::decode(Node node, FileTransferStatusModel& out, Decoder& decoder) {
    auto member = FileTransferCaseCoding::decode(node, decoder, kCaseNames);
    if (!member)
        return false;
    FileTransferStatusModel value;
    value.state = static_cast<Case>(member->index);
    auto scope = decoder.key(kCaseNames[member->index]);
    if (!decodeFields(member->value, value, decoder))
        return false;
    out = std::move(value);
    return true;
}

void json::Codec<FileTransferStatusModel>::encode(Writer& writer, const FileTransferStatusModel& value) {
    FileTransferCaseCoding::begin(writer, kCaseNames.at(static_cast<std::size_t>(value.state)));
    switch (value.state) {
    case Case::wait:
        writer.key("prepare");
        writer.boolean(value.prepare);
        break;
    case Case::paused:
        writer.key("auto");
        writer.boolean(value.isAuto);
        writer.key("progress");
        Codec<float>::encode(writer, value.progress);
        break;
    case Case::progress:
        writer.key("progress");
        Codec<float>::encode(writer, value.progress);
        break;
    case Case::failed:
        if (value.reason) {
            writer.key("reason");
            writer.string(*value.reason);
        }
        break;
    case Case::sendSuccess:
    case Case::acceptSuccess:
    case Case::cancel:
        break;
    }
    FileTransferCaseCoding::end(writer);
}
