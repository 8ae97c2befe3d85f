// A record's pictures, each next to a reference program on the same file in the same run:
//  - a 2048 x 2048 grey frame of 12 bits stored in 16, rendered through its smallest-to-largest window: read and
//    rendered by the component, next to DCMTK's dcmj2pnm (+Wm, the same window) converting the file to a PGM;
//  - a 3-frame 2048 x 2048 colour image, every frame rendered, next to dcmj2pnm converting all frames (+Fa);
//  - the same grey frame as a lossless JPEG 2000 codestream: decoded by the program's decoder, and rendered from a
//    DICOM file that holds it, next to OpenJPEG's opj_decompress converting the bare codestream to a PGM.
// The reference programs' times include their process start and their output file; the rendered-only runs show
// the component's share without reading the file.
//
//   build-bench/picture_benchmark     (the README says how to make the Release build)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/FramePictures.h"
#include "platform/imaging/Jpeg2000.h"
#include "platform/memory/MemoryPlatform.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/dicom/component/EncapsulatedImages.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 2048;
constexpr int kColourFrames = 3;

// A smooth picture with some noise, so that neither the window nor the codec has it easy.
std::vector<std::int32_t> greySamples() {
    std::vector<std::int32_t> samples(static_cast<std::size_t>(kSide) * kSide);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 1103515245u + 12345u;
            samples[static_cast<std::size_t>(y) * kSide + x] = (x + y) % 4000 + static_cast<int>(noise >> 16 & 63);
        }
    }
    return samples;
}

dicom::DicomDataSetPtr greyImage(const char16_t* uid) {
    dicom::DicomDataSetPtr image = dicomtest::makeImage(kSide, kSide, 1, u"1", uid);
    dicomtest::setTwelveBitsStored(*image);
    return image;
}

struct Files {
    Files() {
        const std::vector<std::int32_t> samples = greySamples();
        dicom::DicomDataSetPtr grey16 = greyImage(u"2.25.880001");
        grey16->SetByteArray(0x7FE0, 0x0010, dicomtest::littleEndian16(samples), true);
        grey16->SaveToFile(path("grey16.dcm"), dicom::tsExplicitLittleEndian);

        dicom::DicomDataSetPtr colour = dicomtest::makeImage(kSide, kSide, 3, u"1", u"2.25.880002");
        colour->SetValue(0x00280008, platform::intToText(kColourFrames), true);
        std::vector<std::uint8_t> frames;
        for (int frame = 0; frame < kColourFrames; ++frame) {
            std::vector<std::uint8_t> one = dicomtest::gradientPixels(kSide, kSide, 3);
            for (std::uint8_t& sample : one) sample = static_cast<std::uint8_t>(sample + frame * 40);
            frames.insert(frames.end(), one.begin(), one.end());
        }
        colour->SetByteArray(0x7FE0, 0x0010, frames, true);
        colour->SaveToFile(path("colour3.dcm"), dicom::tsExplicitLittleEndian);

        codestream = dicomtest::jpeg2000Frame(kSide, kSide, 1, 12, samples);
        std::ofstream(folder.path() / "grey16.j2k", std::ios::binary) << codestream;
        dicomtest::writeEncapsulatedFile(*greyImage(u"2.25.880003"), {codestream}, dicomtest::kJpeg2000LosslessUid,
                                         folder.path() / "grey16-j2k.dcm");
    }
    platform::UString path(const char* name) const { return platform::fromUtf8((folder.path() / name).string()); }
    std::string native(const char* name) const { return (folder.path() / name).string(); }

    support::TemporaryFolder folder;
    std::string codestream;
};

Files& files() {
    static Files made;
    return made;
}

dicom::DicomDataSetPtr loaded(const char* name) {
    dicom::DicomDataSetPtr image = dicom::CoCDicomDataSet::Create();
    image->LoadFromFile(files().path(name));
    return image;
}

void runTool(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
}

void BM_GreyFrame_ReadAndRender(benchmark::State& state) {
    platform::MemoryPlatform memory;
    for (auto _ : state) benchmark::DoNotOptimize(dicom::renderedFrame(*loaded("grey16.dcm"), 0));
}
BENCHMARK(BM_GreyFrame_ReadAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GreyFrame_RenderOnly(benchmark::State& state) {
    platform::MemoryPlatform memory;
    const dicom::DicomDataSetPtr image = loaded("grey16.dcm");
    for (auto _ : state) benchmark::DoNotOptimize(dicom::renderedFrame(*image, 0));
}
BENCHMARK(BM_GreyFrame_RenderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GreyFrame_Dcmj2pnm_Baseline(benchmark::State& state) {
    runTool(state, "dcmj2pnm +Wm " + files().native("grey16.dcm") + " " + files().native("grey16.pgm"));
}
BENCHMARK(BM_GreyFrame_Dcmj2pnm_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColourFrames_ReadAndRender(benchmark::State& state) {
    platform::MemoryPlatform memory;
    for (auto _ : state) {
        const dicom::DicomDataSetPtr image = loaded("colour3.dcm");
        for (int frame = 0; frame < kColourFrames; ++frame) {
            benchmark::DoNotOptimize(dicom::renderedFrame(*image, frame));
        }
    }
}
BENCHMARK(BM_ColourFrames_ReadAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColourFrames_Dcmj2pnm_Baseline(benchmark::State& state) {
    runTool(state, "dcmj2pnm +Fa " + files().native("colour3.dcm") + " " + files().native("colour3"));
}
BENCHMARK(BM_ColourFrames_Dcmj2pnm_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jpeg2000Frame_Decode(benchmark::State& state) {
    const std::string& codestream = files().codestream;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            imaging::decodeJpeg2000(reinterpret_cast<const std::uint8_t*>(codestream.data()), codestream.size()));
    }
    state.counters["codestream_bytes"] = static_cast<double>(codestream.size());
}
BENCHMARK(BM_Jpeg2000Frame_Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jpeg2000Frame_ReadAndRender(benchmark::State& state) {
    platform::MemoryPlatform memory;
    for (auto _ : state) benchmark::DoNotOptimize(dicom::renderedFrame(*loaded("grey16-j2k.dcm"), 0));
    // Lossless: the picture is the uncompressed frame's.
    if (dicom::renderedFrame(*loaded("grey16-j2k.dcm"), 0).pixels !=
        dicom::renderedFrame(*loaded("grey16.dcm"), 0).pixels) {
        state.SkipWithError("the JPEG 2000 frame renders differently from the uncompressed one");
    }
}
BENCHMARK(BM_Jpeg2000Frame_ReadAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jpeg2000Frame_OpjDecompress_Baseline(benchmark::State& state) {
    runTool(state, "opj_decompress -i " + files().native("grey16.j2k") + " -o " + files().native("grey16-opj.pgm"));
}
BENCHMARK(BM_Jpeg2000Frame_OpjDecompress_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The files are made before any benchmark runs, so that no timing includes making them.
    files();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
