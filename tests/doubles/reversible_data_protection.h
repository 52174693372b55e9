#pragma once
// A reversible stand-in for the data-protection service where the system has none
// (the native build and its tests). It hides nothing from anyone who reads this
// file; it only lets the logic around protected values run the same way.
#include "platform/data_protection.h"

namespace selk {

struct ReversibleDataProtection final : DataProtection {
    bool refuse = false;   // every protect fails, as a service that is not available
    std::optional<std::string> protect(std::string_view plain) override;
    std::optional<std::string> unprotect(std::string_view blob) override;
};

}  // namespace selk
