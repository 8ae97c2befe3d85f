#include <gtest/gtest.h>

#include "platform/memory/MemoryPlatform.h"
#include "tests/support/ErrorOf.h"
#include "toolbox/FolderHelpers.h"

namespace {

using platform::UString;

TEST(MVGetTempFolder, EndsWithOneSeparator) {
    platform::MemoryPlatform memory;
    memory.fileSystem.temp = u"/var/tmp/kalvex";
    EXPECT_EQ(toolbox::MVGetTempFolder(), u"/var/tmp/kalvex/");
    memory.fileSystem.temp = u"/var/tmp/kalvex/";
    EXPECT_EQ(toolbox::MVGetTempFolder(), u"/var/tmp/kalvex/");
}

TEST(MVGetTempFolder, RaisesWhenTheSystemHasNone) {
    platform::MemoryPlatform memory;
    for (const std::optional<UString>& none : {std::optional<UString>(), std::optional<UString>(u"")}) {
        memory.fileSystem.temp = none;
        EXPECT_EQ(support::errorOf([] { toolbox::MVGetTempFolder(); }), "Unable to generate temporary path");
    }
}

}  // namespace
