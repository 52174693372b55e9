#pragma once
#include "platform/data_protection.h"

namespace selk {

// CryptProtectData / CryptUnprotectData for the current user, without any prompt.
struct DpapiDataProtection final : DataProtection {
    std::optional<std::string> protect(std::string_view plain) override;
    std::optional<std::string> unprotect(std::string_view blob) override;
};

}  // namespace selk
