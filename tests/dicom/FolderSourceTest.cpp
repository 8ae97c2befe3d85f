// The DICOM folder as a source: which files count for a patient, where the patient's folder is, and how bad files
// and folders are passed over, on real files made with the component.
#include <gtest/gtest.h>

#include <filesystem>

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/DicomDirHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/PictureFormats.h"
#include "tests/dicom/DicomTestFiles.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/dicom/component/EncapsulatedImages.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/FileListing.h"

namespace dicom::testing {
namespace {

namespace fs = std::filesystem;
using platform::UString;

// The same number in both forms a file's Patient ID may hold: with the hyphen and without it.
constexpr const char16_t* kHyphenated = u"19121212-1212";
constexpr const char16_t* kPlain = u"191212121212";

class FolderSourceTest : public ::testing::Test {
protected:
    // Every test starts with a folder source that counts its own files (AutoConnect) and hands out
    // whole images (IncludeInMove).
    FolderSourceTest() {
        folder.dicomdirkatalog = platform::fromUtf8(root.path().string()) + u"/";
        folder.AutoConnect = true;
        // Without IncludeInMove, GetDicomImage returns null, as the last lines of
        // ImagesAreFoundByTypeAndByTheirInstanceUid show.
        folder.IncludeInMove = true;
        // Fetched images leave their pictures in the temporary folder.
        memory.fileSystem.temp = platform::fromUtf8(pictures.path().string()) + u"/";
    }

    // Writes a TestImage with the defaults (IO, 20240105, 8 by 8 pixels) under the root and
    // returns its path, so a test can go on to truncate the file.
    fs::path image(const std::string& relative, const UString& patientId, const UString& uid = {}) {
        return writeTestImage(root.path() / relative, TestImage{patientId, uid});
    }

    // What a count that reads every file whole finds: the description's own way, for comparison.
    int fullReadCount(const UString& patientId) {
        int count = 0;
        // Walks every file under the configured folder, sub-folders included, with an empty second
        // argument to MVFindFiles.
        for (const UString& path : toolbox::MVFindFiles(folder.dicomdirkatalog, UString())) {
            // Files with a picture's name are skipped before any reading, as the source itself
            // does with picture.jpg and PICTURE.JPEG.
            if (isPictureFile(path, false)) continue;
            // A file that fails to load throws and is passed over, so empty, text and cut files
            // lower the count instead of ending it.
            try {
                const DicomDataSetPtr data = CoCDicomDataSet::Create();
                data->LoadFromFile(path);
                // The same matching rule as the source's, so the two counts must agree file by
                // file.
                if (matchesPatient(data->GetValue(tags::PatientId), patientId)) ++count;
            } catch (const std::exception&) {
            }
        }
        return count;
    }

    platform::MemoryPlatform memory;
    support::TemporaryFolder root;
    support::TemporaryFolder pictures;
    DicomDirHandler folder;
};

// The three files that count are a.dcm, sub/b and padded.dcm; cut-late.dcm does not count, since
// the full reading must agree.
TEST_F(FolderSourceTest, CountsTheReadableDicomFilesOfThePatientAndPassesOverTheRest) {
    image("a.dcm", kHyphenated);
    image("sub/b", kPlain);                // no extension, in a sub-folder
    image("other.dcm", u"19000101-0000");  // another patient
    image("picture.jpg", kHyphenated);     // DICOM inside, but a picture's name: never read
    image("PICTURE.JPEG", kHyphenated);
    writeTextFile(root.path() / "notes.txt", "19121212-1212\n");
    writeTextFile(root.path() / "empty.dcm", "");
    // Cut to 200 bytes, the file ends before its Patient ID, so there is no id to match.
    truncateFile(image("cut-early.dcm", kHyphenated), 200);  // ends before Patient ID
    // Ends inside the pixel data: its Patient ID is readable, the image is not.
    const fs::path late = image("cut-late.dcm", kHyphenated);
    truncateFile(late, fs::file_size(late) - 10);
    // An overlong id with a backslash and quotes is read as plain text and matches nobody.
    image("long.dcm", UString(64, u'9') + u"\\'; DROP TABLE KUNDER; --");
    // Blanks around a text value are DICOM's padding, not part of it: this file is the patient's.
    image("padded.dcm", u" 19121212-1212 ");

    EXPECT_EQ(folder.GetImageCount(kHyphenated), 3);
    // Blanks around the caller's number are dropped as well, so the count stays 3.
    EXPECT_EQ(folder.GetImageCount(u"  19121212-1212 "), 3) << "the caller's number is trimmed";
    EXPECT_EQ(folder.GetImageCount(kHyphenated), fullReadCount(kHyphenated))
        << "the header reading answers as a full reading does";
    EXPECT_TRUE(memory.widgetset.dialogs().empty());
}

TEST_F(FolderSourceTest, AFileCountsWhenItsPatientIdIsTheNumberOrItsFormWithoutSeparators) {
    image("with.dcm", kHyphenated);
    image("without.dcm", kPlain);
    struct Case {
        const char16_t* caller;
        int count;
    };
    // A file counts when its id equals the caller's number or that number without separators:
    // hyphenated gives both files, 2; the slash form strips to the plain one, 1; plain matches
    // only the plain file, 1; ten digits match nothing, 0.
    const Case cases[] = {{kHyphenated, 2}, {kPlain, 1}, {u"19121212/1212", 1}, {u"1912121212", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.caller));
        EXPECT_EQ(folder.GetImageCount(c.caller), c.count);
        EXPECT_EQ(fullReadCount(c.caller), c.count);
    }
}

TEST_F(FolderSourceTest, SubFoldersByNumberHoldTheCountedFiles) {
    // Style 1 puts each patient in a sub-folder named by the trimmed number, and only files under
    // it count, deeper ones included.
    folder.Subdirsstyle = 1;
    image("19121212-1212/x.dcm", kHyphenated);
    // A plain id in the hyphenated folder still counts, since the number rule applies inside the
    // folder too.
    image("19121212-1212/deeper/y.dcm", kPlain);
    image("z.dcm", kHyphenated);  // outside the patient's folder
    EXPECT_EQ(folder.PatientFolder(u" 19121212-1212 "), u"19121212-1212");
    EXPECT_EQ(folder.GetImageCount(kHyphenated), 2);
    EXPECT_EQ(folder.GetImageCount(u"20010101-0101"), 0) << "no such sub-folder";
    // An unknown style gives an empty patient folder, so the whole tree is searched and z.dcm
    // counts as well, 3 in all.
    folder.Subdirsstyle = 9;
    EXPECT_EQ(folder.PatientFolder(kHyphenated), u"") << "an unknown style is the whole tree";
    EXPECT_EQ(folder.GetImageCount(kHyphenated), 3);
    EXPECT_TRUE(memory.widgetset.dialogs().empty());
}

TEST_F(FolderSourceTest, AMissingFolderCountsNothingAndAnUnreadableOneSaysSo) {
    folder.dicomdirkatalog = platform::fromUtf8((root.path() / "absent").string()) + u"/";
    // A folder that does not exist counts 0 and shows no message.
    EXPECT_EQ(folder.GetImageCount(kHyphenated), 0);
    EXPECT_TRUE(memory.widgetset.dialogs().empty());

    folder.dicomdirkatalog = platform::fromUtf8(root.path().string()) + u"/";
    image("readable/a.dcm", kHyphenated);
    image("locked/b.dcm", kHyphenated);
    // The in-memory file system refuses to list this one folder, which makes the listing fail with
    // one message.
    memory.fileSystem.refusedListings.push_back(platform::fromUtf8((root.path() / "locked").string()));
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    const int count = folder.GetImageCount(kHyphenated);
    ASSERT_EQ(memory.widgetset.dialogs().size(), 1u);
    EXPECT_TRUE(memory.widgetset.dialogs()[0].text.starts_with(u"Det gick inte att skanna efter filer!\r\r"));
    // The listing stops at the refused folder; what it listed before counts.
    EXPECT_LE(count, 1);
}

TEST_F(FolderSourceTest, ASubFolderLoopCountsEachFileOnce) {
    image("a/one.dcm", kHyphenated);
    image("a/b/two.dcm", kHyphenated);
    // The link from a/b back to a makes the tree endless; the walk must still see each of the two
    // files once.
    fs::create_directory_symlink(root.path() / "a", root.path() / "a" / "b" / "back-to-a");
    EXPECT_EQ(folder.GetImageCount(kHyphenated), 2);
}

TEST_F(FolderSourceTest, ImagesAreFoundByTypeAndByTheirInstanceUid) {
    writeTestImage(root.path() / "p1.dcm", TestImage{kHyphenated, u"2.25.71", u"IO"});
    writeTestImage(root.path() / "p2.dcm", TestImage{kPlain, u"2.25.72", u"PX"});
    writeTestImage(root.path() / "2.25.73.dcm", TestImage{u"19000101-0000", u"2.25.73", u"IO"});
    writeTestImage(root.path() / "2.25.74.dcm", TestImage{kHyphenated, u"2.25.99", u"IO"});

    // An empty type gives all three of the patient's files; a bare "IO" matches p1 and the 2.25.74
    // file; "Modality - PX" matches p2; every file has the default date 20240105, so the date
    // search gives 3.
    EXPECT_EQ(folder.GetImages(nullptr, kHyphenated, u"", false, 0).size(), 3u);
    EXPECT_EQ(folder.GetImages(nullptr, kHyphenated, u"IO", false, 0).size(), 2u);
    EXPECT_EQ(folder.GetImages(nullptr, kHyphenated, u"Modality - PX", false, 0).size(), 1u);
    EXPECT_EQ(folder.GetImages(nullptr, kHyphenated, u"StudyDate - 20240105", false, 0).size(), 3u);

    // The UID is looked up inside the files rather than taken from their names: p2.dcm holds
    // 2.25.72 under the plain id and is found for the hyphenated caller.
    std::unique_ptr<BasicImageData> found = folder.GetImage(kHyphenated, u"2.25.72", u"", u"");
    ASSERT_NE(found, nullptr);
    auto& record = dynamic_cast<DicomImageData&>(*found);
    EXPECT_EQ(record.GetDcmValue(0x0008, 0x0018), u"2.25.72");
    EXPECT_EQ(record.Filename(), platform::fromUtf8((root.path() / "p2.dcm").string()));
    EXPECT_EQ(record.Handler(), &folder);
    EXPECT_EQ(folder.GetImage(kHyphenated, u"2.25.73", u"", u""), nullptr) << "another patient's file";
    EXPECT_EQ(folder.GetImage(kHyphenated, u"2.25.74", u"", u""), nullptr)
        << "a file named by a UID it does not hold is not taken for it";
    EXPECT_NE(folder.GetDicomImage(kHyphenated, u"2.25.99"), nullptr);
    folder.IncludeInMove = false;
    EXPECT_EQ(folder.GetDicomImage(kHyphenated, u"2.25.99"), nullptr);
}

TEST_F(FolderSourceTest, TypesAndSearchesReadTheAttributes) {
    writeTestImage(root.path() / "a.dcm", TestImage{kHyphenated, u"2.25.81", u"IO", u"20240105"});
    writeTestImage(root.path() / "b.dcm", TestImage{kHyphenated, u"2.25.82", u"PX", u"20250301"});
    writeTestImage(root.path() / "c.dcm", TestImage{u"19000101-0000", u"2.25.83", u"IO", u"20240610"});

    // "8¤96¤" names group 8, element 96 (0x0060, Modality); each type comes back as value,
    // attribute name and value joined by ¤, one for each distinct modality of the patient.
    const TextList types = folder.GetImageTypes(kHyphenated, {u"8¤96¤"}, {});
    EXPECT_EQ(types.size(), 2u);
    for (const UString& type : types) {
        EXPECT_TRUE(type == u"IO¤Modality¤IO" || type == u"PX¤Modality¤PX") << platform::toUtf8(type);
    }

    // A date range on a date attribute takes the files dated inside it, bounds included, across patients.
    TextList where;
    // Element 32 (0x0020) is the study date: a.dcm at the lower bound and c.dcm at the upper bound
    // are taken, b.dcm from 2025 is not, and c.dcm belongs to another patient.
    ImageList inRange = folder.GetAllDataSets({u"8¤32¤20240105-20240610"}, where);
    EXPECT_EQ(inRange.size(), 2u);
    EXPECT_EQ(where.size(), 1u) << "the search entries are added to the where-list";
    TextList none;
    // "px" matches the stored "PX" as a case-blind part of the value, so only b.dcm is found.
    EXPECT_EQ(folder.GetAllDataSets({u"8¤96¤px"}, none).size(), 1u) << "a part of the value, in any case";
}

TEST_F(FolderSourceTest, AFetchedImageHasItsFramesCachedAndASmallOneGivesUpItsPixels) {
    struct Case {
        const char16_t* uid;
        int frames;
        int bitsStored;
        bool thumb;  // fetched with GetDicomThumbImage rather than GetDicomImage
    };
    // An 8-bit image is cached one picture per frame as uid.frame.bmp in the temporary folder and
    // keeps only a stub of its pixels; a 12-bit one is neither.
    const Case cases[] = {
        {u"2.25.201", 1, 8, false},
        {u"2.25.202", 3, 8, true},
        {u"2.25.203", 2, 12, false},  // nine bits or more: neither cached nor dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.uid));
        const DicomDataSetPtr written = dicomtest::makeImage(4, 2, 1, kHyphenated, c.uid);
        written->SetValue(tags::NumberOfFrames, platform::intToText(c.frames), true);
        const bool wide = c.bitsStored > 8;
        if (wide) dicomtest::setTwelveBitsStored(*written);
        // Width times height times frames, twice that for 12 bits: 2.25.202 gives 4 × 2 × 3 = 24
        // bytes, 2.25.203 gives 4 × 2 × 2 × 2 = 32.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(4 * 2 * c.frames * (wide ? 2 : 1)));
        // Values 0 to 15 fit in 8 and in 12 bits, so the kept 12-bit pixels can be compared byte
        // for byte.
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 16);
        written->SetByteArray(0x7FE0, 0x0010, pixels, true);
        written->SaveToFile(platform::fromUtf8((root.path() / (platform::toUtf8(c.uid) + ".dcm")).string()),
                            tsExplicitLittleEndian);

        const DicomDataSetPtr fetched =
            c.thumb ? folder.GetDicomThumbImage(kHyphenated, c.uid) : folder.GetDicomImage(kHyphenated, c.uid);
        ASSERT_NE(fetched, nullptr);
        for (int frame = 0; frame < c.frames; ++frame) {
            // Frame 1 of 2.25.202 is cached as 2.25.202.1.bmp, and each cached picture keeps the
            // image's width of 4.
            const fs::path cached = pictures.path() / (platform::toUtf8(c.uid) + "." + std::to_string(frame) + ".bmp");
            EXPECT_EQ(fs::exists(cached), !wide) << frame;
            if (!wide) {
                EXPECT_EQ(ui::loadPicture(platform::fromUtf8(cached.string())).width, 4) << frame;
            }
        }
        if (wide) {
            EXPECT_EQ(fetched->GetByteArray(0x7FE0, 0x0010), pixels);
        } else {
            // One byte, which DICOM pads to an even length.
            EXPECT_EQ(fetched->GetByteArray(0x7FE0, 0x0010), (std::vector<std::uint8_t>{0, 0}));
            // With its pixels reduced to a stub, the fetched data set is also held as Implicit VR
            // Little Endian.
            EXPECT_EQ(fetched->GetTransferSyntax(), tsImplicitLittleEndian);
        }
    }
}

TEST_F(FolderSourceTest, AFetchedJpeg2000ImageIsCachedAndHeldUncompressedWithoutItsPixels) {
    const std::vector<std::uint8_t> grey = dicomtest::gradientPixels(4, 2, 1);
    // A lossless JPEG 2000 frame of the 4 by 2 gradient, written as an encapsulated file, so the
    // fetch must decode it before caching.
    dicomtest::writeEncapsulatedFile(
        *dicomtest::makeImage(4, 2, 1, kHyphenated, u"2.25.204"),
        {dicomtest::jpeg2000Frame(4, 2, 1, 8, std::vector<std::int32_t>(grey.begin(), grey.end()))},
        dicomtest::kJpeg2000LosslessUid, root.path() / "2.25.204.dcm");
    const DicomDataSetPtr fetched = folder.GetDicomImage(kHyphenated, u"2.25.204");
    ASSERT_NE(fetched, nullptr);
    const ui::Bitmap cached = ui::loadPicture(platform::fromUtf8((pictures.path() / "2.25.204.0.bmp").string()));
    ASSERT_EQ(cached.width, 4);
    // Smallest to largest value: the gradient's first pixel black, its last white.
    EXPECT_EQ(cached.at(0, 0), 0xFF000000u);
    EXPECT_EQ(cached.at(3, 1), 0xFFFFFFFFu);
    // Once decoded and cached, the compressed image is reduced to the same two-byte stub and
    // transfer syntax as an uncompressed 8-bit one.
    EXPECT_EQ(fetched->GetByteArray(0x7FE0, 0x0010), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(fetched->GetTransferSyntax(), tsImplicitLittleEndian);
}

}  // namespace
}  // namespace dicom::testing
