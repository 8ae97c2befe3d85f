// The background fetch of a patient's images for thumbnails. The thread holds the image subsystem's lock while it
// works, so one fetch runs at a time; its questions and reports run on the application's thread, which it waits
// for. A fetch cancelled from its status window ("Avbryt") frees what it fetched and shows nothing.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "dicom/ImageData.h"

namespace ui {
class ScrollBox;
}

namespace dicom {

class TfrmStatusDICOM;

class TGetDICOMObjectsThread : public ImageFetchThread {
public:
    // A suspended thread waits for Resume(), so that its fields can be set first.
    explicit TGetDICOMObjectsThread(bool CreateSuspended);
    // Waits for the thread (WaitFor) when it was started: no fetch outlives its object.
    ~TGetDICOMObjectsThread() override;
    TGetDICOMObjectsThread(const TGetDICOMObjectsThread&) = delete;
    TGetDICOMObjectsThread& operator=(const TGetDICOMObjectsThread&) = delete;

    void Resume();
    // On the application's thread: runs the thread's dialogs and OnTerminate while it waits for the thread to end,
    // then joins it.
    void WaitFor();
    // Execute and OnTerminate have run.
    bool Finished() const { return finished_; }

    // What the fetch found, sorted; empty after a cancel. Read it once the thread has finished.
    ImageList& ResImages() { return fresimages; }
    // 1 until the fetch is cancelled, then 0.
    int ReturnValue() const { return FReturnValue; }
    void SetReturnValue(int value) { FReturnValue = value; }

    // Set before Resume().
    UString PatientId;
    UString ImageType;
    int ImageCount = 0;
    TfrmStatusDICOM* statusform = nullptr;
    ui::ScrollBox* scrollbox = nullptr;
    // Runs on the application's thread after Execute.
    std::function<void(TGetDICOMObjectsThread& Sender)> OnTerminate;

    // Dialogs from the thread, shown on the application's thread; the thread waits for them.
    void ThreadiBox(const UString& text) override;
    void ThreadiuBox(const UString& text) override;
    bool ThreadquBox(const UString& text) override;

private:
    void Execute();
    void run();

    UString dlgtext;
    bool qboxresult = false;
    ImageList fresimages;
    std::atomic<int> FReturnValue{1};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace dicom
