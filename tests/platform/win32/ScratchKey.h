// A registry key under SOFTWARE\KalvexContractTests\ that a test may fill under both roots; the key and
// everything below it go when the object goes.
#pragma once

#include "platform/Text.h"

namespace win32test {

class ScratchKey {
public:
    ScratchKey();
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    const platform::UString& path() const { return path_; }

    // Gives the machine-wide key an access list that lets everyone read it but neither set values in it nor
    // create keys below it, then checks that the registry enforces both. False, with the key writable again, when
    // it does not: Wine 8 refuses to open such a key for writing but still creates new keys below it.
    bool refuseMachineWrites();

private:
    void allowMachineWrites();

    platform::UString path_;
    bool refused_ = false;
};

}  // namespace win32test
