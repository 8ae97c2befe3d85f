// A small viewer of a patient's DICOM images, for seeing the image tabs, thumbnails and the fetch thread at work
// outside the floater (which never shows them):
//
//   dicom-viewer.exe PATIENTNR [DataProvider.udl]
//
// The record database is the one the DataProvider file names (as for the floater: the setting DefaultDataProvider
// of this program's folder, or a ".udl" argument); the image sources are its DICOMSERVERS and DICOMDIRS.
#include <windows.h>

#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Application.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "toolbox/MessageBoxes.h"
#include "tools/dicom-viewer/ViewerForm.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        platform::Win32Platform platform;
        const std::vector<platform::UString> arguments = platform::systemInfo().commandLineArguments();
        if (arguments.empty()) {
            toolbox::MVShowInfo(u"Ange patientnumret: dicom-viewer.exe PATIENTNR [DataProvider.udl]");
            return 2;
        }
        ui::Application& application = ui::application();
        application.setTitle(u"DICOM-bilder");
        application.createForm<viewer::TfrmDicomViewer>(arguments[0]);
        application.run();
        return 0;
    } catch (const std::exception& error) {
        MessageBoxA(nullptr, error.what(), "DICOM-bilder", MB_OK | MB_ICONERROR);
        return 1;
    }
}
