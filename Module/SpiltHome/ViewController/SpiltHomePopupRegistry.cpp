/*
 * Finds and forgets popups by linear scans over one vector in insertion order, so the oldest of
 * several entries sharing a tag is returned.
 */
#include "Module/SpiltHome/ViewController/SpiltHomePopupRegistry.h"

const SpiltHomePopupRegistry::Entry* SpiltHomePopupRegistry::popup(long tag) const {
    for (const auto& entry : entries_)
        if ((entry.kind == Kind::menu || entry.kind == Kind::alert) && entry.tag == tag)
            return &entry;
    return nullptr;
}

void SpiltHomePopupRegistry::dismissPopup(long tag) {
    std::erase_if(entries_, [tag](const Entry& entry) { return entry.kind != Kind::other && entry.tag == tag; });
}
