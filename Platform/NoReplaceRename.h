#pragma once

// Renames that never replace what already holds the new name. Many FUSE and network file systems (bindfs, sshfs,
// SMB) refuse the kernel's no-replace flag; there the name is claimed another way before the item moves.
namespace NoReplaceRename {

// `from` in the folder `fromFolder` becomes `to` in `toFolder` (AT_FDCWD for paths). 0, or the errno of the
// failure: EEXIST when something holds `to`. Blocks for as long as the file system does: never on the main thread.
[[nodiscard]] int rename(int fromFolder, const char* from, int toFolder, const char* to) noexcept;

} // namespace NoReplaceRename
