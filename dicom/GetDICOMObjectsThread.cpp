/*
 * Runs a patient's thumbnail fetch on its own std::thread and sends everything the user sees
 * through the application's thread. Resume starts run(), which calls Execute under the image
 * subsystem's lock, then OnTerminate through synchronize, and only after that marks the object
 * finished and signals. WaitFor keeps those synchronized calls served until Finished, then joins.
 * The dialog methods put their text in dlgtext and block until the application's thread has shown
 * it.
 */
#include "dicom/GetDICOMObjectsThread.h"

#include <mutex>

#include "dicom/ImageManager.h"
#include "dicom/ImageOrder.h"
#include "dicom/LoadDicomHandlers.h"
#include "platform/ThreadCom.h"
#include "platform/ui/Application.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"

namespace dicom {

TGetDICOMObjectsThread::TGetDICOMObjectsThread(bool CreateSuspended) {
    if (!CreateSuspended) Resume();
}

TGetDICOMObjectsThread::~TGetDICOMObjectsThread() {
    if (thread_.joinable()) WaitFor();
}

void TGetDICOMObjectsThread::Resume() {
    // A second Resume on a running or finished object starts nothing.
    if (thread_.joinable() || finished_) return;
    thread_ = std::thread([this] { run(); });
}

void TGetDICOMObjectsThread::WaitFor() {
    if (!thread_.joinable()) return;
    // Joining at once would block the application's thread while run() waits in synchronize for
    // it, so Finished is waited for first.
    ui::application().waitForThread([this] { return Finished(); });
    thread_.join();
}

void TGetDICOMObjectsThread::run() {
    Execute();
    if (OnTerminate) {
        ui::application().synchronize([this] {
            try {
                OnTerminate(*this);
            } catch (...) {
                // The host's handler failed on the application's thread; it goes to the last resort there, as
                // what any handler the message loop runs throws.
                ui::application().handleException(std::current_exception());
            }
        });
    }
    // Set only after OnTerminate has returned, so Finished() also means the handler ran.
    finished_ = true;
    ui::application().threadSignal();
}

void TGetDICOMObjectsThread::Execute() {
    // Held for the whole fetch, so a second fetch waits here until the first is done.
    std::unique_lock lock(imageSubsystemLock());
    try {
        {
            const platform::ThreadComScope com;
            if (DicomImageManager() == nullptr) LoadDicomHandlers();
            if (IImageManager* manager = DicomImageManager()) {
                fresimages = manager->GetDICOMObjectsforThumbnails(this, PatientId, ImageType, ImageCount);
            }
            sortFetchedImages(fresimages);
        }
        if (ReturnValue() == 0) {
            // Cancelled: nothing is shown, and the records go here, on this thread, with their temporary files.
            scrollbox = nullptr;
            fresimages.clear();
        }
    } catch (const std::exception& error) {
        // The lock is released before the error box, so the subsystem is not held while the
        // message waits for the user.
        lock.unlock();
        const UString message = u"An error occurred while retrieving DICOMObjects!\r\r" + toolbox::errorText(error);
        ui::application().synchronize([&] { toolbox::MVShowError(message); });
    }
}

void TGetDICOMObjectsThread::ThreadiBox(const UString& text) {
    dlgtext = text;
    ui::application().synchronize([this] { toolbox::MVShowInfo(dlgtext); });
}

void TGetDICOMObjectsThread::ThreadiuBox(const UString& text) {
    dlgtext = text;
    ui::application().synchronize([this] { toolbox::MVShowError(dlgtext); });
}

bool TGetDICOMObjectsThread::ThreadquBox(const UString& text) {
    dlgtext = text;
    ui::application().synchronize([this] { qboxresult = toolbox::MVAskYesNo(dlgtext) == ui::ModalResult::Yes; });
    return qboxresult;
}

}  // namespace dicom
