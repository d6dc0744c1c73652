#include "Common/Tools/SetStartupItemHelper.h"

#include "Common/Log/Log.h"
#include "Platform/LoginItem.h"

#include <mutex>

namespace {
std::mutex gStartupItemMutex;
SetStartupItemHelper* gShared = nullptr;
} // namespace

SetStartupItemHelper& SetStartupItemHelper::shared() {
    std::lock_guard lock(gStartupItemMutex);
    if (!gShared)
        gShared = new SetStartupItemHelper(nullptr, nullptr);
    return *gShared;
}

void SetStartupItemHelper::configureShared(std::shared_ptr<LoginItem> loginItem, AutoStartStore storeAutoStart) {
    SetStartupItemHelper& helper = shared();
    std::lock_guard lock(gStartupItemMutex);
    helper.loginItem_ = std::move(loginItem);
    helper.storeAutoStart_ = std::move(storeAutoStart);
}

SetStartupItemHelper::SetStartupItemHelper(std::shared_ptr<LoginItem> loginItem, AutoStartStore storeAutoStart)
    : loginItem_(std::move(loginItem)), storeAutoStart_(std::move(storeAutoStart)) {}

void SetStartupItemHelper::setAutoStartUsingServiceManagement(bool enable, const Completion& completion) {
    std::optional<Error> failure;
    if (!loginItem_)
        failure = Error("LoginItem", 0, "no login item on this system");
    else
        failure = enable ? loginItem_->registerItem() : loginItem_->unregisterItem();
    if (failure) {
        Log::error("[auto start] SMAppService 设置开机启动失败: " + failure->description());
        completion(false);
        return;
    }
    Log::info(enable ? "[auto start] 使用 SMAppService 开启开机启动成功"
                     : "[auto start] 使用 SMAppService 关闭开机启动成功");
    if (storeAutoStart_)
        storeAutoStart_(enable);
    completion(true);
}

void SetStartupItemHelper::checkAutoStartStatusUsingServiceManagement(const Completion& completion) {
    bool enabled = false;
    if (!loginItem_) {
        Log::error("[auto start] SMAppService 查询结果: 未知状态");
    } else {
        switch (loginItem_->status()) {
        case LoginItem::Status::enabled:
            Log::info("[auto start] SMAppService 查询结果: 自启动已启用");
            enabled = true;
            break;
        case LoginItem::Status::notRegistered:
            Log::info("[auto start] SMAppService 查询结果: 自启动未注册");
            break;
        case LoginItem::Status::requiresApproval:
            Log::info("[auto start] SMAppService 查询结果: 自启动需要用户批准");
            break;
        case LoginItem::Status::notFound:
            Log::info("[auto start] SMAppService 查询结果: 自启动服务未找到");
            break;
        }
    }
    if (storeAutoStart_)
        storeAutoStart_(enabled);
    completion(enabled);
}
