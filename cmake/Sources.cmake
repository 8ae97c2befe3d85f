# Source lists by layer. Each folder is globbed so that adding a file needs no edit here; the layers stay separate
# libraries so that one look at a target's links shows the dependency rule (app -> toolbox -> platform).
function(kf_glob out)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every service's two backends live beside its interface in `win32/` and `memory/`; the data layer has one backend,
# ODBC (odbc32 on Windows, unixODBC natively), in `data/odbc/`.
kf_glob(KF_PLATFORM_CORE_SOURCES ${PROJECT_SOURCE_DIR}/platform/*.cpp)
list(FILTER KF_PLATFORM_CORE_SOURCES EXCLUDE REGEX "/platform/(memory|win32|data|ui|imaging)/")
kf_glob(KF_UI_SOURCES ${PROJECT_SOURCE_DIR}/platform/ui/*.cpp)
list(FILTER KF_UI_SOURCES EXCLUDE REGEX "/platform/ui/(memory|win32)/")
kf_glob(KF_DATA_SOURCES ${PROJECT_SOURCE_DIR}/platform/data/*.cpp)
kf_glob(KF_PLATFORM_MEMORY_SOURCES ${PROJECT_SOURCE_DIR}/platform/memory/*.cpp
                                   ${PROJECT_SOURCE_DIR}/platform/ui/memory/*.cpp)
kf_glob(KF_PLATFORM_WIN32_SOURCES ${PROJECT_SOURCE_DIR}/platform/win32/*.cpp
                                  ${PROJECT_SOURCE_DIR}/platform/ui/win32/*.cpp)
# The picture formats beyond bitmaps (platform/imaging/): JPEG 2000 through OpenJPEG, which each build names in
# KF_OPENJPEG_LIBRARIES and KF_OPENJPEG_INCLUDE_DIR.
kf_glob(KF_IMAGING_SOURCES ${PROJECT_SOURCE_DIR}/platform/imaging/*.cpp)
kf_glob(KF_TOOLBOX_SOURCES ${PROJECT_SOURCE_DIR}/toolbox/*.cpp)
kf_glob(KF_RESOURCES_SOURCES ${PROJECT_SOURCE_DIR}/resources/*.cpp)
# The image sources (dicom/, not its sub-folder), built on the DICOM component and the toolbox's services.
file(GLOB KF_DICOM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dicom/*.cpp)
# The DICOM component (dicom/component/): the one place that includes DCMTK; each build names its DCMTK libraries in
# KF_DCMTK_LIBRARIES.
kf_glob(KF_DICOM_COMPONENT_SOURCES ${PROJECT_SOURCE_DIR}/dicom/component/*.cpp)
kf_glob(KF_APP_SOURCES ${PROJECT_SOURCE_DIR}/app/*.cpp)
list(FILTER KF_APP_SOURCES EXCLUDE REGEX "/app/win32/")

# The version number is kept once, in project(VERSION ...); the build writes it into resources/Version.h for the code
# and the version resource. The program shows it as major, minor in two digits and build ("4.00.1").
if(PROJECT_VERSION_MINOR LESS 10)
    set(KF_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_TWEAK}")
else()
    set(KF_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_TWEAK}")
endif()
set(KF_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/resources/Version.h.in ${KF_GENERATED_DIR}/resources/Version.h @ONLY)

# GCC 12 reports overlapping copies inside std::basic_string's own insert and replace once they are inlined into
# ordinary string concatenation at -O2 and above (GCC bug 105329: the sizes it prints are impossible), and warnings
# as errors turn that into a failed optimised build. The warning is off only for that release and only in optimised
# builds (the Windows build and the Release benchmarks); other compilers, later releases and the Debug test build
# keep it, so that a real overlap is still reported.
set(KF_NO_FALSE_RESTRICT
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict>)

function(kf_layer_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KF_WARNINGS})
endfunction()

function(kf_common_libraries)
    kf_layer_library(kf_platform ${KF_PLATFORM_CORE_SOURCES})
    # The component model and its controls; the data layer sits beside it, on the component base alone.
    kf_layer_library(kf_ui ${KF_UI_SOURCES})
    target_link_libraries(kf_ui PUBLIC kf_platform)
    kf_layer_library(kf_resources ${KF_RESOURCES_SOURCES})
    target_include_directories(kf_resources PUBLIC ${KF_GENERATED_DIR})
    target_link_libraries(kf_resources PUBLIC kf_ui)
    # The data layer is the one place that talks ODBC; each build names its driver manager in KF_ODBC_LIBRARY.
    kf_layer_library(kf_data ${KF_DATA_SOURCES})
    target_link_libraries(kf_data PUBLIC kf_platform ${KF_ODBC_LIBRARY})
    kf_layer_library(kf_imaging ${KF_IMAGING_SOURCES})
    target_include_directories(kf_imaging PRIVATE ${KF_OPENJPEG_INCLUDE_DIR})
    target_compile_definitions(kf_imaging PRIVATE ${KF_OPENJPEG_DEFINITIONS})
    target_link_libraries(kf_imaging PUBLIC kf_ui kf_platform PRIVATE ${KF_OPENJPEG_LIBRARIES})
    kf_layer_library(kf_dicom_component ${KF_DICOM_COMPONENT_SOURCES})
    # JPEG 2000 frames are decoded with the picture formats' decoder.
    target_link_libraries(kf_dicom_component PUBLIC kf_platform PRIVATE kf_imaging ${KF_DCMTK_LIBRARIES})
    kf_layer_library(kf_toolbox ${KF_TOOLBOX_SOURCES})
    target_link_libraries(kf_toolbox PUBLIC kf_data kf_ui kf_platform)
    kf_layer_library(kf_dicom ${KF_DICOM_SOURCES})
    target_link_libraries(kf_dicom PUBLIC kf_dicom_component kf_toolbox kf_data kf_platform)
    kf_layer_library(kf_app ${KF_APP_SOURCES})
    target_link_libraries(kf_app PUBLIC kf_dicom kf_imaging kf_toolbox kf_ui kf_resources kf_platform)
endfunction()
