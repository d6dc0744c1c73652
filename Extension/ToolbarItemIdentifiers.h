#pragma once

#include <string_view>

// Identifiers of the message-centre toolbar items; each equals its own text.
namespace ToolbarItemIdentifier {
inline constexpr std::string_view toolbarItemTitle = "toolbarItemTitle";
inline constexpr std::string_view toolbarItemGoBack = "toolbarItemGoBack";
inline constexpr std::string_view markAllMessagesAsRead = "markAllMessagesAsRead";
} // namespace ToolbarItemIdentifier
