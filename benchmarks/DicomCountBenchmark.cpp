// The DICOM sources' share of the floater's image count, each next to its baseline in the same run:
//  - a folder of 1,000 DICOM images of 2 MB each, 5 of them the patient's: the folder source's count, which reads
//    each file only as far as Patient ID (and the patient's own files whole), next to reading every file whole as
//    the count was first described; bytes read per count (the process's read() bytes) and time;
//  - the test archive (Orthanc, KF_TEST_ORTHANC) holding 50 studies for the patient: the server source's count next
//    to DCMTK's findscu sending the same patient query (only when the test servers are running:
//    tools/dicom/start-test-servers.sh).
//
//   build-bench/dicom_count_benchmark     (the README says how to make the Release build)
//
// Making the folder writes 2 GB once per run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/DicomTags.h"
#include "platform/memory/MemoryPlatform.h"
#include "tests/dicom/DicomTestFiles.h"
#include "tests/dicom/component/TestServers.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/FileListing.h"

namespace {

namespace fs = std::filesystem;
using platform::UString;

constexpr int kFiles = 1000;
constexpr int kPatientsFiles = 5;
constexpr std::size_t kImageBytes = 1448 * 1448;  // 2 MB of 8-bit pixels
constexpr const char16_t* kPatient = u"19450505-5050";
constexpr int kServerStudies = 50;

// Bytes the process has read through read() and its kin so far (page-cache hits included).
long long bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return 0;
}

struct Folder {
    Folder() {
        for (int i = 0; i < kFiles; ++i) {
            const UString patient =
                i % (kFiles / kPatientsFiles) == 0 ? UString(kPatient) : u"19000101-" + platform::intToText(1000 + i);
            dicom::testing::TestImage image(patient);
            image.pixelBytes = kImageBytes;
            dicom::testing::writeTestImage(files.path() / ("image" + std::to_string(i) + ".dcm"), image);
        }
        path = platform::fromUtf8(files.path().string()) + u"/";
    }
    support::TemporaryFolder files;
    UString path;
};

Folder& folder() {
    static Folder made;
    return made;
}

// The count as first described: every file read whole.
int fullReadCount(const UString& path, const UString& patientId) {
    int count = 0;
    for (const UString& file : toolbox::MVFindFiles(path, UString())) {
        if (dicom::isPictureFile(file, false)) continue;
        try {
            const dicom::DicomDataSetPtr data = dicom::CoCDicomDataSet::Create();
            data->LoadFromFile(file);
            if (dicom::matchesPatient(data->GetValue(dicom::tags::PatientId), patientId)) ++count;
        } catch (const std::exception&) {
        }
    }
    return count;
}

void BM_FolderCountHeaderRead(benchmark::State& state) {
    platform::MemoryPlatform memory;
    dicom::DicomDirHandler source;
    source.dicomdirkatalog = folder().path;
    long long bytes = 0;
    int count = 0;
    for (auto _ : state) {
        const long long before = bytesRead();
        count = source.GetImageCount(kPatient);
        bytes += bytesRead() - before;
    }
    if (count != kPatientsFiles) state.SkipWithError("wrong count");
    state.counters["bytes_read_per_count"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FolderCountHeaderRead)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_FolderCountFullRead_Baseline(benchmark::State& state) {
    platform::MemoryPlatform memory;
    long long bytes = 0;
    int count = 0;
    for (auto _ : state) {
        const long long before = bytesRead();
        count = fullReadCount(folder().path, kPatient);
        bytes += bytesRead() - before;
    }
    if (count != kPatientsFiles) state.SkipWithError("wrong count");
    state.counters["bytes_read_per_count"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FolderCountFullRead_Baseline)->Unit(benchmark::kMillisecond)->MinTime(3.0);

std::optional<dicomtest::TestNode> archive() {
    std::string problem;
    return dicomtest::testNode("KF_TEST_ORTHANC", problem);
}

// Stores the patient's 50 studies in the archive once (fixed UIDs, so a second run stores the same objects again).
void storeStudies(const dicomtest::TestNode& node) {
    static bool stored = false;
    if (stored) return;
    support::TemporaryFolder scratch;
    for (int study = 1; study <= kServerStudies; ++study) {
        const UString uid = u"2.25.4712000000." + platform::intToText(study);
        dicom::testing::TestImage image(kPatient, uid + u".1.1");
        const fs::path file = dicom::testing::writeTestImage(scratch.path() / "s.dcm", image);
        const dicom::DicomDataSetPtr data = dicom::CoCDicomDataSet::Create();
        data->LoadFromFile(platform::fromUtf8(file.string()));
        data->SetValue(dicom::tags::StudyInstanceUid, uid, true);
        data->SetValue(dicom::tags::SeriesInstanceUid, uid + u".1", true);
        data->StoreToServer(dicomtest::kLocalAe, node.aeTitle, node.address, node.port, dicom::tsNodeChoice);
    }
    stored = true;
}

void BM_ServerCount(benchmark::State& state) {
    const auto node = archive();
    if (!node) return state.SkipWithError("KF_TEST_ORTHANC is not set (tools/dicom/start-test-servers.sh)");
    storeStudies(*node);
    platform::MemoryPlatform memory;
    dicom::DicomHandler source;
    source.peer = node->address;
    source.port = node->port;
    source.remoteAe = node->aeTitle;
    source.localAe = dicomtest::kLocalAe;
    int count = 0;
    for (auto _ : state) count = source.GetImageCount(kPatient);
    if (count != kServerStudies) state.SkipWithError("wrong count");
}
BENCHMARK(BM_ServerCount)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same patient query (the archive answers it with its count) sent by DCMTK's own findscu.
void BM_ServerCountFindscu_Baseline(benchmark::State& state) {
    const auto node = archive();
    if (!node) return state.SkipWithError("KF_TEST_ORTHANC is not set (tools/dicom/start-test-servers.sh)");
    storeStudies(*node);
    std::ostringstream command;
    command << "findscu -P -aet " << platform::toUtf8(dicomtest::kLocalAe) << " -aec "
            << platform::toUtf8(node->aeTitle) << ' ' << platform::toUtf8(node->address) << ' ' << node->port
            << " -k QueryRetrieveLevel=PATIENT -k PatientID=" << platform::toUtf8(kPatient)
            << " -k SOPInstanceUID -k SOPClassUID -k StudyInstanceUID -k SeriesInstanceUID"
            << " -k NumberOfPatientRelatedInstances -k PatientName >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.str().c_str()) != 0) return state.SkipWithError("findscu failed");
    }
}
BENCHMARK(BM_ServerCountFindscu_Baseline)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
