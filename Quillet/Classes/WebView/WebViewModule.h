#pragma once

#include "Quillet/Classes/WebView/WebViewHost.h"

// The one symbol the web engine module exports. The program and the module are built together; the version
// still keeps a module left behind by another build from being called with a different interface.
namespace Quillet::WebViewModule {

inline constexpr int kInterfaceVersion = 4;
inline constexpr const char* kEntryName = "velkorMakeWebViewHost";
inline constexpr const char* kFileName = "libvelkor_webengine.so";

using Entry = WebViewHost* (*)(int interfaceVersion, WebViewClient* client, QWidget* parent);

} // namespace Quillet::WebViewModule
