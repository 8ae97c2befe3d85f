// What a program file says about itself: small images made here, changed one field at a time, cut short at every
// length and given hostile offsets; and the Windows build's own programs when that build is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "resources/Version.h"
#include "tests/update/ProgramImageBuilder.h"
#include "update/ProgramFile.h"

namespace update {
namespace {

using testing::kSectionCountOffset;
using testing::kSectionDataOffset;
using testing::kVersionResourceOffset;
using testing::ProgramImage;
using testing::putU16;
using testing::putU32;

struct Expected {
    bool isWindowsProgram;
    bool isForThisMachine;
    std::optional<platform::UString> productVersion;
};

void expectFacts(const ProgramFileFacts& facts, const Expected& expected) {
    EXPECT_EQ(facts.isWindowsProgram, expected.isWindowsProgram);
    EXPECT_EQ(facts.isForThisMachine, expected.isForThisMachine);
    EXPECT_EQ(facts.productVersion, expected.productVersion);
}

const Expected kNotAProgram{false, false, std::nullopt};

struct ImageCase {
    const char* name;
    std::function<void(ProgramImage&)> change;
    Expected expected;
};

TEST(ProgramFileTest, ReadsTheKindOfProgramAndTheVersionOfItsFirstTranslation) {
    const ImageCase cases[] = {
        {"a 32-bit program", [](ProgramImage&) {}, {true, true, u"4.00.1"}},
        {"a DLL", [](ProgramImage& i) { i.characteristics = 0x2102; }, {true, false, u"4.00.1"}},
        {"a 64-bit program",
         [](ProgramImage& i) {
             i.machine = 0x8664;
             i.characteristics = 0x0022;
             i.plus = true;
         },
         {true, false, u"4.00.1"}},
        {"an x86 image that is not executable",
         [](ProgramImage& i) { i.characteristics = 0x0100; },
         {true, false, u"4.00.1"}},
        {"no resources", [](ProgramImage& i) { i.withResources = false; }, {true, true, std::nullopt}},
        {"no translation", [](ProgramImage& i) { i.translations.clear(); }, {true, true, std::nullopt}},
        {"a translation whose table is missing",
         [](ProgramImage& i) {
             i.translations = {{0x0409, 1200}};
         },
         {true, true, std::nullopt}},
        {"the first translation chooses the table",
         [](ProgramImage& i) {
             i.tables = {{u"040904B0", u"9.99.9"}, {u"041D04E4", u"4.01.0"}};
             i.translations = {{0x041D, 1252}, {0x0409, 1200}};
         },
         {true, true, u"4.01.0"}},
        {"a table named in lower case",
         [](ProgramImage& i) {
             i.tables = {{u"041d04e4", u"4.00.2"}};
         },
         {true, true, u"4.00.2"}},
        {"an empty version text",
         [](ProgramImage& i) {
             i.tables = {{u"041D04E4", u""}};
         },
         {true, true, u""}},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramImage image;
        c.change(image);
        expectFacts(readProgramFacts(image.build()), c.expected);
    }
}

TEST(ProgramFileTest, BytesThatAreNoProgramSayNothing) {
    const std::string notPrograms[] = {"", "MZ", "#!/bin/sh\necho hej\n",
                                       std::string("\x7F"
                                                   "ELF\x01\x01\x01",
                                                   7),
                                       std::string(4096, '\0')};
    for (const std::string& bytes : notPrograms) expectFacts(readProgramFacts(bytes), kNotAProgram);
}

TEST(ProgramFileTest, AProgramCutShortAtAnyLengthIsNoProgram) {
    const std::string whole = ProgramImage{}.build();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        expectFacts(readProgramFacts(std::string_view(whole).substr(0, length)), kNotAProgram);
    }
    // What follows the last section (a signature, debugging data) does not matter.
    expectFacts(readProgramFacts(whole + std::string(100, '\xFF')), {true, true, u"4.00.1"});
}

struct Corruption {
    const char* name;
    std::function<void(std::string&)> change;
    Expected expected;
};

TEST(ProgramFileTest, OffsetsThatPointAnywhereAreNeverFollowedOutOfTheFile) {
    const ProgramImage image;
    const std::size_t section = testing::sectionHeaderOffset(image);
    const std::size_t dataEntry = kSectionDataOffset + 0x48;
    const std::size_t stringFileInfo = kVersionResourceOffset + 92;  // the root's first child
    const Expected noVersion{true, true, std::nullopt};
    const Corruption cases[] = {
        {"PE header beyond the file", [](std::string& b) { putU32(b, 0x3C, 0xFFFFFFF0); }, kNotAProgram},
        {"PE header at the file's last bytes", [](std::string& b) { putU32(b, 0x3C, b.size() - 2); }, kNotAProgram},
        {"65535 sections", [](std::string& b) { putU16(b, kSectionCountOffset, 0xFFFF); }, kNotAProgram},
        {"a section whose data starts near 4 GB", [=](std::string& b) { putU32(b, section + 20, 0xFFFFFFF8); },
         kNotAProgram},
        {"a section of 4 GB", [=](std::string& b) { putU32(b, section + 16, 0xFFFFFFFF); }, kNotAProgram},
        {"resources at an address no section holds",
         [=](std::string& b) { putU32(b, testing::kPeSignatureOffset + 24 + 96 + 16, 0x9000); }, noVersion},
        {"a resource directory of 65535 entries, none of them the version",
         [](std::string& b) {
             putU16(b, kSectionDataOffset + 14, 0xFFFF);
             putU32(b, kSectionDataOffset + 16, 3);
         },
         noVersion},
        {"a version entry that is no directory", [](std::string& b) { putU32(b, kSectionDataOffset + 20, 0x18); },
         noVersion},
        {"a subdirectory offset near 2 GB", [](std::string& b) { putU32(b, kSectionDataOffset + 20, 0xFFFFFFF0); },
         noVersion},
        {"version data of 4 GB", [=](std::string& b) { putU32(b, dataEntry + 4, 0xFFFFFFFF); }, noVersion},
        {"version data near the top of the address space", [=](std::string& b) { putU32(b, dataEntry, 0xFFFFFFF0); },
         noVersion},
        {"a version block longer than the resource", [](std::string& b) { putU16(b, kVersionResourceOffset, 0xFFFF); },
         noVersion},
        {"a version key that never ends", [](std::string& b) { putU16(b, kVersionResourceOffset, 8); }, noVersion},
        {"another root key", [](std::string& b) { putU16(b, kVersionResourceOffset + 6, 'W'); }, noVersion},
        {"a child block of no length", [=](std::string& b) { putU16(b, stringFileInfo, 0); }, noVersion},
        {"a child block longer than its parent", [=](std::string& b) { putU16(b, stringFileInfo, 0xFFF0); }, noVersion},
    };
    const std::string whole = image.build();
    ASSERT_EQ(whole.substr(stringFileInfo + 6, 2), std::string("S\0", 2)) << "the fixture's layout changed";
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = whole;
        c.change(bytes);
        expectFacts(readProgramFacts(bytes), c.expected);
    }
}

// The Windows build's programs, from KF_BUILD_WIN or the build folder this build was configured with.
std::filesystem::path windowsBuild() {
    if (const char* fromEnvironment = std::getenv("KF_BUILD_WIN"); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return KF_WINDOWS_BUILD_DIR;
}

std::optional<std::string> readBuiltProgram(const char* name) {
    const std::filesystem::path path = windowsBuild() / name;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

long long versionNumber(const platform::UString& text) {
    platform::UString digits;
    for (char16_t c : text) {
        if (c != u'.') digits.push_back(c);
    }
    return platform::parseInt(digits).value_or(-1);
}

TEST(BuiltProgramsTest, TheProgramsAnnounceTheProjectVersion) {
    for (const char* name : {"KalvexFloater.exe", "VAVeredivaDidI4.exe"}) {
        SCOPED_TRACE(name);
        const std::optional<std::string> program = readBuiltProgram(name);
        if (!program) GTEST_SKIP() << "no Windows build at " << windowsBuild();
        expectFacts(readProgramFacts(*program), {true, true, KF_VERSION_TEXT_U});
    }
}

TEST(BuiltProgramsTest, TheirNextCopiesAnnounceAHigherVersion) {
    for (const char* name : {"KalvexFloaterNext.exe", "VAVeredivaDidI4Next.exe"}) {
        SCOPED_TRACE(name);
        const std::optional<std::string> next = readBuiltProgram(name);
        if (!next) GTEST_SKIP() << "no Windows build at " << windowsBuild();
        const ProgramFileFacts facts = readProgramFacts(*next);
        EXPECT_TRUE(facts.isWindowsProgram);
        EXPECT_TRUE(facts.isForThisMachine);
        ASSERT_TRUE(facts.productVersion);
        EXPECT_GT(versionNumber(*facts.productVersion), versionNumber(KF_VERSION_TEXT_U));
    }
}

TEST(BuiltProgramsTest, AProgramWithoutVersionResourceHasNoVersion) {
    const std::optional<std::string> tessel = readBuiltProgram("tessel32.exe");
    if (!tessel) GTEST_SKIP() << "no Windows build at " << windowsBuild();
    expectFacts(readProgramFacts(*tessel), {true, true, std::nullopt});
}

}  // namespace
}  // namespace update
