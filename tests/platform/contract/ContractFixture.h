// A fresh contract platform for each test, and the small helpers the contract tests share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "tests/platform/contract/ContractPlatform.h"
#include "tests/support/Utf16.h"

namespace contract {

class ContractTest : public ::testing::Test {
protected:
    platform::Desktop& desktop() { return platform_->desktop(); }
    platform::Registry& registry() { return platform_->registry(); }
    platform::FileSystem& fileSystem() { return platform_->fileSystem(); }
    ContractPlatform& contract() { return *platform_; }

    // Global atoms, registered messages and window classes outlive a test process on a real desktop (and other
    // programs have their own), so every name a test puts there carries a part no earlier run can have used.
    static UString unique(const UString& base) {
        static std::mt19937_64 generator{std::random_device{}()};
        static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
        UString name = base + u"-";
        for (auto bits = generator(); bits != 0; bits >>= 4) name.push_back(kDigits[bits & 0xF]);
        return name;
    }

private:
    std::unique_ptr<ContractPlatform> platform_ = makeContractPlatform();
};

inline std::vector<unsigned char> utf16LeWithMark(const UString& text) {
    const std::string bytes = support::utf16Le(text);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

inline std::vector<unsigned char> eightBit(const UString& text) {
    const std::string bytes = platform::toCp1252(text);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace contract
