# The native build: the in-memory platform and the test suites, warnings as errors, ASan and UBSan and the
# code's own assertions on.
set(KF_WARNINGS -Wall -Wextra -Wpedantic -Werror ${KF_NO_FALSE_RESTRICT})
option(KF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(KF_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
    # The build that runs the tests also checks the code's own invariants (KF_ASSERT, platform/Assert.h).
    add_compile_definitions(KF_ASSERTIONS)
endif()

set(KF_ODBC_LIBRARY odbc)  # unixODBC
# Debian's DCMTK (libdcmtk-dev); its data dictionary is the package's dicom.dic.
find_package(DCMTK REQUIRED CONFIG)
set(KF_DCMTK_LIBRARIES DCMTK::dcmnet DCMTK::dcmjpeg DCMTK::dcmimage DCMTK::dcmimgle DCMTK::dcmdata DCMTK::oflog
                       DCMTK::ofstd)
# Debian's OpenJPEG (libopenjp2-7-dev).
find_path(KF_OPENJPEG_INCLUDE_DIR openjpeg.h PATH_SUFFIXES openjpeg-2.5 REQUIRED)
find_library(KF_OPENJPEG_LIBRARIES openjp2 REQUIRED)
kf_common_libraries()
kf_layer_library(kf_platform_memory ${KF_PLATFORM_MEMORY_SOURCES})
target_link_libraries(kf_platform_memory PUBLIC kf_ui kf_platform)

find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

# One test program per layer; tests/platform/contract holds the expectations every platform backend must meet and
# runs here against the in-memory backends (the Windows build runs the same file against Win32 under Wine).
function(kf_test_suite name dir)
    # RESOURCE_LOCK names something the suite's tests may not use two at a time when ctest runs tests in parallel.
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "RESOURCE_LOCK" "")
    kf_glob(sources ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/win32/")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${KF_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} kf_platform_memory GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    set(properties ENVIRONMENT "KF_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    if(arg_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${arg_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# The data-layer tests' database (a SQLite file, or a schema on the PostgreSQL test server), for the other suites
# and the benchmarks that need a real one.
add_library(kf_test_database STATIC ${PROJECT_SOURCE_DIR}/tests/platform/data/TestDatabase.cpp)
target_link_libraries(kf_test_database PUBLIC kf_data GTest::gtest)

kf_test_suite(platform_tests platform kf_data kf_platform)
kf_test_suite(toolbox_tests toolbox kf_toolbox kf_test_database)
kf_test_suite(app_tests app kf_app)
# The DICOM tests share the test servers, whose moves all go to the one receiver port.
kf_test_suite(dicom_tests dicom kf_dicom kf_dicom_component kf_imaging kf_test_database RESOURCE_LOCK dicom_test_servers)
# The image sources' configuration tests use the toolbox tests' record database.
target_sources(dicom_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/toolbox/RecordDatabaseFixture.cpp)
# The floater's image count with DICOM folders uses the DICOM tests' files, made with the component.
target_sources(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/dicom/DicomTestFiles.cpp
                                 ${PROJECT_SOURCE_DIR}/tests/dicom/component/DicomTestImages.cpp)
kf_test_suite(update_tests update kf_update kf_test_database)
# The app tests build the demo databases from the SQL kept in the source tree, and the program images of the
# update tests stand for the floater's own file in its self-update.
target_compile_definitions(app_tests PRIVATE KF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_sources(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/update/ProgramImageBuilder.cpp)

# The sources are formatted as .clang-format says; tools/check-format.sh --fix formats them.
add_test(NAME format_check COMMAND ${PROJECT_SOURCE_DIR}/tools/check-format.sh)

# The tests of the Windows build run under Wine from the same ctest run, one at a time (they share a desktop).
set(KF_WINDOWS_BUILD_DIR "" CACHE PATH "The Windows build folder whose programs the Wine tests run")
if(KF_WINDOWS_BUILD_DIR)
    set(kf_wine_run ${PROJECT_SOURCE_DIR}/tools/wine/run.sh)
    add_test(NAME wine.platform_contract_tests COMMAND ${kf_wine_run} ${KF_WINDOWS_BUILD_DIR}/platform_contract_tests.exe)
    add_test(NAME wine.dicom_component_tests COMMAND ${kf_wine_run} ${KF_WINDOWS_BUILD_DIR}/dicom_component_tests.exe)
    add_test(NAME wine.e2e_tests COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/run-e2e.sh)
    add_test(NAME wine.floater_screenshot COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/screenshot.sh)
    # The DICOM viewer against the DICOM test servers (whose moves go to the one receiver port).
    add_test(NAME wine.dicom_viewer COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/viewer-screenshot.sh)
    set_tests_properties(wine.dicom_viewer PROPERTIES RESOURCE_LOCK dicom_test_servers)
    # The floater asks the update server at every start-up: the tests that start it run the stand-in server.
    set_tests_properties(wine.platform_contract_tests wine.dicom_component_tests wine.e2e_tests wine.floater_screenshot
        wine.dicom_viewer PROPERTIES RUN_SERIAL TRUE
        ENVIRONMENT "KF_BUILD_WIN=${KF_WINDOWS_BUILD_DIR};KF_UPDATE_SERVER=$<TARGET_FILE:update-server>")
endif()

# The update tests read the version resource of the Windows build's programs when that build is there, and compare
# it with the project's version.
target_include_directories(update_tests PRIVATE ${KF_GENERATED_DIR})
target_compile_definitions(update_tests PRIVATE KF_WINDOWS_BUILD_DIR="${KF_WINDOWS_BUILD_DIR}")

# The stand-in update server (tools/update-server/): a program of this build that the Wine tests and the demo run
# beside the Windows programs, with a few tests of its framing.
kf_glob(KF_UPDATE_SERVER_SOURCES ${PROJECT_SOURCE_DIR}/tools/update-server/*.cpp)
list(FILTER KF_UPDATE_SERVER_SOURCES EXCLUDE REGEX "/main.cpp$")
find_package(Threads REQUIRED)
kf_layer_library(kf_update_server ${KF_UPDATE_SERVER_SOURCES})
target_link_libraries(kf_update_server PUBLIC kf_update kf_app Threads::Threads)
add_executable(update-server ${PROJECT_SOURCE_DIR}/tools/update-server/main.cpp)
target_compile_options(update-server PRIVATE ${KF_WARNINGS})
target_link_libraries(update-server PRIVATE kf_update_server)
kf_test_suite(update_server_tests update-server kf_update_server)
target_sources(update_server_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/update/ProgramImageBuilder.cpp)

# Benchmarks (benchmarks/), built when Google Benchmark is there; each is declared by one kf_benchmark call with its
# sources (relative to the source tree) and the libraries it measures.
find_package(benchmark QUIET)
function(kf_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    if(NOT benchmark_FOUND)
        return()
    endif()
    list(TRANSFORM arg_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
    add_executable(${name} ${arg_SOURCES})
    target_compile_options(${name} PRIVATE ${KF_WARNINGS})
    # For the benchmarks that build the demo databases from the SQL kept in the source tree.
    target_compile_definitions(${name} PRIVATE KF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} benchmark::benchmark)
endfunction()

# The counter allocation under contention on the PostgreSQL test server.
kf_benchmark(counter_benchmark SOURCES benchmarks/CounterBenchmark.cpp LIBRARIES kf_toolbox kf_test_database)
# The tracking pass and RefreshPatient at a site's size, next to the lookup's queries issued directly.
kf_benchmark(patient_lookup_benchmark SOURCES benchmarks/PatientLookupBenchmark.cpp tests/app/DemoDatabases.cpp
             LIBRARIES kf_app kf_platform_memory)
# The unattended batch update over 10,000 patients on SQLite and on the PostgreSQL test server.
kf_benchmark(batch_update_benchmark SOURCES benchmarks/BatchUpdateBenchmark.cpp tests/app/DemoDatabases.cpp
             LIBRARIES kf_app kf_platform_memory kf_test_database)
# The DICOM folder and server counts next to reading every file whole and to DCMTK's findscu.
kf_benchmark(dicom_count_benchmark SOURCES benchmarks/DicomCountBenchmark.cpp tests/dicom/DicomTestFiles.cpp
             tests/dicom/component/DicomTestImages.cpp tests/dicom/component/TestServers.cpp
             LIBRARIES kf_dicom kf_platform_memory)
# Rendering grey and colour frames and decoding JPEG 2000, next to DCMTK's dcmj2pnm and OpenJPEG's opj_decompress.
kf_benchmark(picture_benchmark SOURCES benchmarks/PictureBenchmark.cpp tests/dicom/component/DicomTestImages.cpp
             tests/dicom/component/EncapsulatedImages.cpp LIBRARIES kf_dicom kf_imaging kf_platform_memory)
