#pragma once

#include "Extension/RawEnum.h"

#include <array>

// What a verification code is asked for.
enum class SMSType { login, mobileChange, passwordChange, mobileBind, payPasswordChange, accountDeletion };

template <> struct RawValues<SMSType> {
    static constexpr auto cases = std::to_array<RawCase<SMSType>>({
        {SMSType::login, "login"},
        {SMSType::mobileChange, "mobi_change"},
        {SMSType::passwordChange, "psw_change"},
        {SMSType::mobileBind, "mobi_bind"},
        {SMSType::payPasswordChange, "pay_psw_change"},
        {SMSType::accountDeletion, "account_deletion"},
    });
};
