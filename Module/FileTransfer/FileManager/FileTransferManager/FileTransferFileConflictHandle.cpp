#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileConflictHandle.h"

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferCaseCoding.h"

ConflictChoice conflictChoice(FileTransferFileConflictHandle handle) {
    switch (handle) {
    case FileTransferFileConflictHandle::none:
        return ConflictChoice::none;
    case FileTransferFileConflictHandle::override:
        return ConflictChoice::override;
    case FileTransferFileConflictHandle::reserve:
        return ConflictChoice::keepBoth;
    case FileTransferFileConflictHandle::skip:
        return ConflictChoice::skip;
    case FileTransferFileConflictHandle::resusm:
        return ConflictChoice::resume;
    }
    return ConflictChoice::none;
}

bool json::Codec<FileTransferFileConflictHandle>::decode(Node node, FileTransferFileConflictHandle& out,
                                                         Decoder& decoder) {
    auto member = FileTransferCaseCoding::decode(node, decoder, kFileTransferFileConflictHandleNames);
    if (!member)
        return false;
    out = static_cast<FileTransferFileConflictHandle>(member->index);
    return true;
}

void json::Codec<FileTransferFileConflictHandle>::encode(Writer& writer, FileTransferFileConflictHandle value) {
    FileTransferCaseCoding::encodeBare(writer,
                                       kFileTransferFileConflictHandleNames.at(static_cast<std::size_t>(value)));
}
