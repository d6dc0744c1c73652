#pragma once

// The pointer state of the current device page's hover views.
enum class CustomViewState { normal, hover, pressed, disabled };
