#include "Common/Log/Log.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"

void SpiltHomeViewController::noticeReconnectSignaling() {
    // A room lost over a sleep: the lists are likely stale as well.
    if (!viewModel_ || !viewModel_->deviceIsSleep)
        return;
    Log::info("首页-被控-收到重连，并且之前发生过休眠，要重新刷新首页");
    handleViewModelCallback(SpiltHomeViewModelCallbackType::reloadData);
}

void SpiltHomeViewController::connectStreamerPush(const std::string&) {
    handleViewModelCallback(SpiltHomeViewModelCallbackType::reloadData);
}
