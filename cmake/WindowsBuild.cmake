# The Windows build: KalvexFloater.exe (32-bit GUI, statically linked so the file stands alone), the stand-in
# peers of tools/peers/, and the platform contract tests that check the Win32 backends (and odbc32's list of drivers)
# under Wine.
set(KF_WARNINGS -Wall -Wextra -Werror -Wno-cast-function-type ${KF_NO_FALSE_RESTRICT})
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++ -municode)

set(KF_ODBC_LIBRARY odbc32)
# DCMTK, cross-built static from Debian's source package by tools/dicom/build-dcmtk-mingw.sh (tools/build.sh runs it)
# into a cache folder outside the clone; the folder is complete once the script's stamp is in it.
if(DEFINED ENV{KF_CACHE_DIR})
    set(kf_cache_dir $ENV{KF_CACHE_DIR})
else()
    set(kf_cache_dir $ENV{HOME}/.cache/kalvexfloater)
endif()
set(KF_DCMTK_MINGW_DIR ${kf_cache_dir}/dcmtk-3.6.7-kf1-mingw CACHE PATH "DCMTK cross-built for mingw-w64")
if(NOT EXISTS ${KF_DCMTK_MINGW_DIR}/.kf-build-complete)
    message(FATAL_ERROR "No complete DCMTK for mingw in ${KF_DCMTK_MINGW_DIR}: run tools/dicom/build-dcmtk-mingw.sh")
endif()
find_package(DCMTK REQUIRED CONFIG PATHS ${KF_DCMTK_MINGW_DIR}/cmake NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(KF_DCMTK_LIBRARIES DCMTK::dcmnet DCMTK::dcmjpeg DCMTK::dcmimage DCMTK::dcmimgle DCMTK::dcmdata DCMTK::oflog
                       DCMTK::ofstd)
# OpenJPEG, cross-built static from Debian's source package by tools/imaging/build-openjpeg-mingw.sh (tools/build.sh
# runs it) into the same cache folder.
set(KF_OPENJPEG_MINGW_DIR ${kf_cache_dir}/openjpeg-2.5.0-mingw CACHE PATH "OpenJPEG cross-built for mingw-w64")
if(NOT EXISTS ${KF_OPENJPEG_MINGW_DIR}/.kf-build-complete)
    message(FATAL_ERROR "No complete OpenJPEG for mingw in ${KF_OPENJPEG_MINGW_DIR}: run tools/imaging/build-openjpeg-mingw.sh")
endif()
set(KF_OPENJPEG_INCLUDE_DIR ${KF_OPENJPEG_MINGW_DIR}/include/openjpeg-2.5)
set(KF_OPENJPEG_LIBRARIES ${KF_OPENJPEG_MINGW_DIR}/lib/libopenjp2.a)
# The static library's functions are not imported from a DLL.
set(KF_OPENJPEG_DEFINITIONS OPJ_STATIC)
kf_common_libraries()
kf_layer_library(kf_platform_win32 ${KF_PLATFORM_WIN32_SOURCES})
target_link_libraries(kf_platform_win32 PUBLIC kf_ui kf_platform user32 gdi32 shell32 advapi32 comctl32 msimg32 ws2_32 ole32)

# The programs' version resources say the project's version. A program built WITH_NEXT has a twin, <name>Next.exe,
# of the same sources and libraries whose version resource says one build number higher: served or staged under the
# program's own name, it is the newer copy that the update tests and the demo bring in. Its number follows from
# project(VERSION ...), so the two never drift apart.
math(EXPR kf_next_tweak "${PROJECT_VERSION_TWEAK} + 1")
kf_version_header(${KF_GENERATED_DIR}/next ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                  ${kf_next_tweak})
function(kf_windows_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WITH_NEXT" "" "SOURCES;LIBRARIES")
    set(programs ${name})
    if(arg_WITH_NEXT)
        list(APPEND programs ${name}Next)
    endif()
    foreach(program ${programs})
        add_executable(${program} WIN32 ${arg_SOURCES})
        target_compile_options(${program} PRIVATE ${KF_WARNINGS})
        target_link_libraries(${program} PRIVATE ${arg_LIBRARIES})
    endforeach()
    target_include_directories(${name} PRIVATE ${KF_GENERATED_DIR})
    if(arg_WITH_NEXT)
        target_include_directories(${name}Next PRIVATE ${KF_GENERATED_DIR}/next)
    endif()
endfunction()

kf_glob(KF_APP_WIN32_SOURCES ${PROJECT_SOURCE_DIR}/app/win32/*.cpp)
kf_windows_program(KalvexFloater WITH_NEXT SOURCES ${KF_APP_WIN32_SOURCES} ${PROJECT_SOURCE_DIR}/resources/KalvexFloater.rc
                   LIBRARIES kf_app kf_platform_win32)
# The DICOM viewer: a patient's image tabs and thumbnails from the configured sources, with the fetch thread and its
# status window, which the floater itself never shows.
kf_glob(KF_DICOM_VIEWER_SOURCES ${PROJECT_SOURCE_DIR}/tools/dicom-viewer/*.cpp)
kf_windows_program(dicom-viewer SOURCES ${KF_DICOM_VIEWER_SOURCES} LIBRARIES kf_dicom kf_platform_win32)
target_include_directories(dicom-viewer PRIVATE ${PROJECT_SOURCE_DIR})

# Stand-in peers: one program per folder under tools/peers/ that has a main.cpp. The progress application's has a
# version resource and a newer twin, for the update of the progress application.
file(GLOB kf_tool_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/peers/*)
foreach(dir ${kf_tool_dirs})
    if(EXISTS ${dir}/main.cpp)
        get_filename_component(tool ${dir} NAME)
        file(GLOB tool_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.rc)
        if(tool STREQUAL "VAVeredivaDidI4")
            kf_windows_program(${tool} WITH_NEXT SOURCES ${tool_sources} LIBRARIES kf_platform_win32)
        else()
            kf_windows_program(${tool} SOURCES ${tool_sources} LIBRARIES kf_platform_win32)
        endif()
    endif()
endforeach()

# GoogleTest built for Windows from Debian's source package, for the contract tests.
set(KF_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(EXISTS ${KF_GTEST_SOURCE}/CMakeLists.txt)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${KF_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    kf_glob(KF_CONTRACT_SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/contract/*.cpp
                                ${PROJECT_SOURCE_DIR}/tests/platform/win32/*.cpp)
    if(KF_CONTRACT_SOURCES)
        add_executable(platform_contract_tests ${KF_CONTRACT_SOURCES})
        target_compile_options(platform_contract_tests PRIVATE ${KF_WARNINGS})
        target_include_directories(platform_contract_tests PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(platform_contract_tests PRIVATE kf_platform_win32 kf_data gtest gmock ws2_32)
        set_target_properties(platform_contract_tests PROPERTIES EXCLUDE_FROM_ALL OFF)
    endif()

    # The DICOM component's tests (the native suite's, in tests/dicom/component/): its files and wide file names, its
    # rendered frames (JPEG 2000 ones too, written with the picture formats' encoder), and the test run's DICOM
    # servers on 127.0.0.1; and, in its win32/ folder, the records' message picture drawn with real GDI.
    kf_glob(KF_DICOM_COMPONENT_TEST_SOURCES ${PROJECT_SOURCE_DIR}/tests/dicom/component/*.cpp)
    add_executable(dicom_component_tests ${KF_DICOM_COMPONENT_TEST_SOURCES})
    target_compile_options(dicom_component_tests PRIVATE ${KF_WARNINGS})
    target_include_directories(dicom_component_tests PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(dicom_component_tests PRIVATE kf_dicom kf_dicom_component kf_imaging kf_platform_win32 gtest)
    set_target_properties(dicom_component_tests PROPERTIES EXCLUDE_FROM_ALL OFF)

    # End-to-end tests: drive KalvexFloater.exe from outside and judge what it shows.
    kf_glob(KF_E2E_SOURCES ${PROJECT_SOURCE_DIR}/tests/e2e/*.cpp)
    if(KF_E2E_SOURCES)
        add_executable(e2e_tests ${KF_E2E_SOURCES})
        target_compile_options(e2e_tests PRIVATE ${KF_WARNINGS})
        target_include_directories(e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(e2e_tests PRIVATE gtest advapi32 user32 shell32 version ntdll)
        add_dependencies(e2e_tests KalvexFloater KalvexFloaterNext VAVeredivaDidI4 VAVeredivaDidI4Next)
    endif()
endif()
