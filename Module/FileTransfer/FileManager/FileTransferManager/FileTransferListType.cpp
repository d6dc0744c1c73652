#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferCaseCoding.h"

bool json::Codec<FileTransferListType>::decode(Node node, FileTransferListType& out, Decoder& decoder) {
    auto member = FileTransferCaseCoding::decode(node, decoder, kFileTransferListTypeNames);
    if (!member)
        return false;
    out = static_cast<FileTransferListType>(member->index);
    return true;
}

void json::Codec<FileTransferListType>::encode(Writer& writer, FileTransferListType value) {
    FileTransferCaseCoding::encodeBare(writer, kFileTransferListTypeNames.at(static_cast<std::size_t>(value)));
}
