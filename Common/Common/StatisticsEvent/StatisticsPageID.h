/*
 * Wraps a page name in a small value type and lists the known names as compile-time string views.
 * The constants are plain views, not instances: one becomes a StatisticsPageID, with its own copy
 * of the text, through the converting constructor.
 */
#pragma once

#include <string>
#include <string_view>

// A page name, reported as "$title" of "$AppViewScreen".
struct StatisticsPageID {
    std::string rawValue;

    // Not explicit, so a constant such as home can be passed where a StatisticsPageID is expected.
    // The text is copied, so the view need not outlive the call.
    StatisticsPageID(std::string_view raw) : rawValue(raw) {}
    // Compares the text exactly, case included: "newUI_home" and "newui_home" are different pages.
    friend bool operator==(const StatisticsPageID&, const StatisticsPageID&) = default;

    static constexpr std::string_view app_list = "app_list";
    static constexpr std::string_view app_list_pinned_manage = "app_list_pinned_manage";
    static constexpr std::string_view device_change = "device_change";
    static constexpr std::string_view device_detail = "device_detail";
    static constexpr std::string_view home = "home";
    static constexpr std::string_view home_guide = "home_guide";
    static constexpr std::string_view home_guide_mac_one = "home_guide_mac_one";
    static constexpr std::string_view login = "login";
    static constexpr std::string_view login_policy = "login_policy";
    static constexpr std::string_view newUI_add_app_notice = "newUI_add_app_notice";
    static constexpr std::string_view newUI_app_add = "newUI_app_add";
    static constexpr std::string_view newUI_app_list_edit = "newUI_app_list_edit";
    static constexpr std::string_view newUI_assistance = "newUI_assistance";
    static constexpr std::string_view newUI_device_info = "newUI_device_info";
    static constexpr std::string_view newUI_device_list = "newUI_device_list";
    static constexpr std::string_view newUI_home = "newUI_home";
    static constexpr std::string_view newUI_mac_guide = "newUI_mac_guide";
    static constexpr std::string_view setting = "setting";
    static constexpr std::string_view verify_code = "verify_code";
};
