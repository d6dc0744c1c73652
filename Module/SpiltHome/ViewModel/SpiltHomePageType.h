#pragma once

// The kinds of page the home window shows; sheets remember in `fromPage` which kind opened them.
enum class SpiltHomePageType {
    unknow = 0,
    switchDevice = 1,
    nowDevice = 2,
    deviceList = 3,
    deviceAssist = 4,
};
