#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/PbErrorDetail.h"
#include "Common/Tools/ProtobufFileApi/PbApiError.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <set>

namespace {

using Type = ScreenSourceModelScreenType;
using Screens = ControlStreamerModel::Screens;

// A number is looked for only this far; beyond it numbers in use are no longer skipped.
constexpr int kHighestSkippedNumber = 1000;
constexpr size_t kMaxScreens = 5;

Screens ofType(const Screens& screens, Type type) {
    Screens picked;
    std::copy_if(screens.begin(), screens.end(), std::back_inserter(picked),
                 [type](const auto& screen) { return screen->screenType == type; });
    return picked;
}

std::set<int> numbersInUse(const Screens& previous, Type type) {
    std::set<int> numbers;
    for (const auto& screen : previous) {
        if (screen->screenType == type && screen->screenNumber)
            numbers.insert(*screen->screenNumber);
    }
    return numbers;
}

int nextNumber(int counter, const std::set<int>& inUse) {
    int number = counter + 1;
    while (inUse.count(number) && number <= kHighestSkippedNumber)
        ++number;
    return number;
}

std::string errorPrinted(const Error& error) {
    return error.domain() + " " + std::to_string(error.code()) + " " + error.description();
}

} // namespace

Screens ControlStreamerModel::reorderScreens(const Screens& screens, const Screens& like) {
    Screens ordered;
    for (const auto& known : like) {
        for (const auto& screen : screens) {
            if (screen->screenId == known->screenId &&
                std::find(ordered.begin(), ordered.end(), screen) == ordered.end())
                ordered.push_back(screen);
        }
    }
    for (const auto& screen : screens) {
        if (std::find(ordered.begin(), ordered.end(), screen) == ordered.end())
            ordered.push_back(screen);
    }
    return ordered;
}

Screens ControlStreamerModel::orderScreenList(const Screens& fresh, const Screens& previous) {
    Screens list = ofType(fresh, Type::super);
    for (const auto type : {Type::physics, Type::virtualScreen}) {
        const Screens ordered = reorderScreens(ofType(fresh, type), previous);
        list.insert(list.end(), ordered.begin(), ordered.end());
    }
    const std::set<int> physicalInUse = numbersInUse(previous, Type::physics);
    const std::set<int> virtualInUse = numbersInUse(previous, Type::virtualScreen);
    int physicalCounter = 0;
    int virtualCounter = 0;
    for (const auto& screen : list) {
        auto known = std::find_if(previous.begin(), previous.end(),
                                  [&](const auto& old) { return old->screenId == screen->screenId; });
        if (known != previous.end() && (*known)->screenType == screen->screenType) {
            screen->displayName = (*known)->displayName;
            screen->screenNumber = (*known)->screenNumber;
            continue;
        }
        if (screen->screenType == Type::virtualScreen) {
            virtualCounter = nextNumber(virtualCounter, virtualInUse);
            screen->screenNumber = virtualCounter;
            screen->displayName = LocalizedTable::text("Screen.Virtual.name") + std::to_string(virtualCounter);
        } else if (screen->screenType == Type::physics) {
            physicalCounter = nextNumber(physicalCounter, physicalInUse);
            screen->screenNumber = physicalCounter;
            std::string name = LocalizedTable::text("Screen.Display.name") + std::to_string(physicalCounter);
            if (!screen->displayName.empty())
                name += " (" + screen->displayName + ")";
            screen->displayName = std::move(name);
        }
    }
    if (list.size() > kMaxScreens)
        list.resize(kMaxScreens);
    return list;
}

void ControlStreamerModel::createVirtualDisplay(std::function<void()> finallyBlock) {
    const auto [type, local, chosen] = getVirtualDisplayAutoData();
    (void)type, (void)chosen;
    VexoPb_RpcRequest request;
    auto* create = request.mutable_create_virtual_display_req();
    *create->add_local_resolution() = local;
    create->set_virtual_display_count(0);
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->timeoutInterval = kVirtualDisplayTimeout;
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    pbRpcManager()
        .request(PbApi::createVirtualScreen(std::move(request)), config)
        .observe([weak, finallyBlock = std::move(finallyBlock)](const Promise<VexoPb_RpcResponse>::Result& result) {
            auto self = weak.lock();
            if (result.index() == 0 && std::get<0>(result).has_create_virtual_display_rsp())
                Log::info("页签 - 手动创建虚拟屏成功-结果-" +
                          std::to_string(std::get<0>(result).create_virtual_display_rsp().error_code()));
            else if (result.index() == 1)
                Log::error("页签 - 手动创建虚拟屏失败 " + errorPrinted(std::get<1>(result)));
            const auto failure = virtualDisplayCreateFailureText(result);
            auto owner = self ? self->manager.lock() : nullptr;
            auto window = owner ? owner->containerWindowController() : nullptr;
            if (failure && window && window->contentPage() == ControlDeviceWindowing::ContentPage::controlPage) {
                window->showToast(*failure, ControlDeviceWindowing::ToastLevel::error, kToastDuration, kToastOffset);
                window->refreshScreenTabs();
            }
            if (finallyBlock)
                finallyBlock();
        });
}

std::optional<std::string>
ControlStreamerModel::virtualDisplayCreateFailureText(const Promise<VexoPb_RpcResponse>::Result& result) {
    const auto withCode = [](int32_t code) {
        return LocalizedTable::formatted("Control.Virtual.Display.Error.Toast.message", std::to_string(code));
    };
    // A call that got no answer (time-out, feature missing) is only logged.
    if (result.index() != 0)
        return std::nullopt;
    const auto& answer = std::get<0>(result);
    if (!answer.has_create_virtual_display_rsp() || answer.create_virtual_display_rsp().error_code() == 0)
        return std::nullopt;
    return withCode(answer.create_virtual_display_rsp().error_code());
}

void ControlStreamerModel::removeVirtualDisplay(std::int32_t screenId) {
    VexoPb_RpcRequest request;
    request.mutable_remove_virtual_display_req()->add_screen_id(screenId);
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    pbRpcManager()
        .request(PbApi::removeVirtualScreen(std::move(request)))
        .observe([weak](const Promise<VexoPb_RpcResponse>::Result& result) {
            auto self = weak.lock();
            if (result.index() == 1) {
                Log::error("页签 - 手动删除虚拟屏" + errorPrinted(std::get<1>(result)));
                return;
            }
            if (!self || !std::get<0>(result).has_remove_virtual_display_rsp())
                return;
            Log::info("页签 - 手动删除虚拟屏成功-结果-" +
                      std::to_string(std::get<0>(result).remove_virtual_display_rsp().error_code()));
            auto owner = self->manager.lock();
            auto window = owner ? owner->containerWindowController() : nullptr;
            const auto [physical, virtuals] =
                window && window->contentPage() == ControlDeviceWindowing::ContentPage::controlPage
                    ? window->screenTabCounts()
                    : std::pair{0, 0};
            ControlSessionAnalytics::statistics(
                "click_control_delete_virtual_screen",
                {{"content_num", int64_t(physical)}, {"content2_num", int64_t(virtuals)}});
        });
}

void ControlStreamerModel::handleVirtualDisplayResult(const ScreenSourceInput& input,
                                                      const google::protobuf::RepeatedPtrField<VexoPb_Error>& errors) {
    if (input.sendType != ScreenSourceModelConfigFlag::all)
        return;
    auto found = std::find_if(errors.begin(), errors.end(), [](const auto& error) { return error.error_code() == -5; });
    if (found == errors.end())
        return;
    Log::info("配置：rpc-处理虚拟屏-用户场景-" + std::to_string(static_cast<int>(input.userType)) + "-" +
              std::to_string(rawValue(input.sendType)) + "-" + found->error_detail());
    auto detail = json::decode<PbErrorDetail>(found->error_detail());
    if (!detail || !detail->errorCode)
        return;
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() != ControlDeviceWindowing::ContentPage::controlPage)
        return;
    const int64_t code = *detail->errorCode;
    const bool failureToast = code != 0 && (input.userType == ScreenSourceUserType::setResolution ||
                                            input.userType == ScreenSourceUserType::receiveScreenInfo);
    if (failureToast) {
        window->showToast(LocalizedTable::formatted("Control.Super.Display.Error.Toast.message", std::to_string(code)),
                          ControlDeviceWindowing::ToastLevel::error, kToastDuration, kToastOffset);
        window->updateTitleBarTabs();
        return;
    }
    if (code == 0 && input.userType == ScreenSourceUserType::setResolution) {
        const auto& levels = pbRpcManager().serverFeatureList();
        const bool newer = levels && levels->ff_capture_setting() > 4;
        window->showToast(
            LocalizedTable::text(newer ? "Screen.Virtual.success" : "Control.Virtual.Display.Toast.message"),
            newer ? ControlDeviceWindowing::ToastLevel::correct : ControlDeviceWindowing::ToastLevel::noIcon,
            kToastDuration, kToastOffset);
    }
}
