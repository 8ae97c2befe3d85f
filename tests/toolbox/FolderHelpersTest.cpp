#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/memory/MemoryPlatform.h"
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
        try {
            toolbox::MVGetTempFolder();
            ADD_FAILURE() << "no error raised";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.message(), u"Unable to generate temporary path");
        }
    }
}

}  // namespace
