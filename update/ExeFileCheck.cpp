#include "update/ExeFileCheck.h"

#include <new>
#include <optional>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/ProgressLink.h"
#include "update/ServerQuery.h"
#include "update/ServerSettings.h"
#include "update/StagedCopies.h"
#include "update/UpdateProgramForm.h"
#include "update/UpdateRequests.h"
#include "update/UpdateState.h"
#include "update/VersionNumbers.h"

namespace update {

namespace {

constexpr char16_t kCaption[] = u"Uppdaterar";
constexpr char16_t kDownloading[] = u"Laddar ner ny version, vänta...";
constexpr char16_t kServerFetching[] = u"Servern laddar ner ny version, vänta...";
constexpr int kShortWaitMs = 5000;
constexpr int kLongWaitMs = 30000;
// Every wait but the download's ends by UpdateTimer; this bound only keeps a lost timer from holding the program.
constexpr int kLongestWaitMs = 60'000;

// What one check is about.
struct Check {
    LocalFile local;
    UString name;    // the bare file name, as the requests give it
    UString staged;  // the staged copy's path; empty when there is no suite folder
    bool ownProgram = false;
    bool stagedExists() const { return !staged.empty() && platform::fileSystem().fileExists(staged); }
};

void showNoContact(int waitedMs) {
    toolbox::MVShowInfo(u"Ingen kontakt med servern inom angiven tid (" + platform::intToText(waitedMs / 1000) +
                        u" s)!");
}

// Stops UpdateTimer and says why the wait ended without an answer; the result is then 0.
int endWithoutAnswer(TfrmUpdateProgram& form, int waitedMs) {
    form.UpdateTimer.setEnabled(false);
    if (updateState().timedOut) showNoContact(waitedMs);
    return 0;
}

// Starts the staged copy of the running program; `otherwise` is the result when it was not started.
int startInstead(const Check& check, int otherwise) {
    return startStagedCopy(check.staged) ? 1 : otherwise;
}

// Without a usable server only staged copies count.
int decideOffline(const Check& check) {
    if (check.stagedExists() && check.ownProgram) {
        const long long staged = productVersionNumber(check.staged).value_or(1);
        return check.local.version < staged ? startInstead(check, 0) : 0;
    }
    if (check.stagedExists()) return fileVersionNumber(check.staged) < check.local.version ? 0 : 3;
    return platform::fileSystem().fileExists(check.local.path) ? 3 : 0;
}

// Sends `request` and waits for the reply to a newest-version request, an error reply or the time-out.
void sendAndWait(TfrmUpdateProgram& form, const std::string& request, const std::function<bool()>& done) {
    form.UpdateSocket->send(request);
    waitFor(done, kLongestWaitMs);
}

// Connects afresh; true when connected. A failure has been shown where the description of the wait asks for it.
bool connect(TfrmUpdateProgram& form) {
    UpdateState& state = updateState();
    form.UpdateSocket->close();
    MVLoadServerSettings(*form.UpdateSocket);
    resetCheckFlags();
    form.restartUpdateTimer(kShortWaitMs);
    form.UpdateSocket->open();
    waitFor([&] { return state.timedOut || state.socketError || form.UpdateSocket->connected(); }, kLongestWaitMs);
    if (state.socketError) {
        ui::application().processMessages();
        form.renewSocket();
    }
    if (state.timedOut) {
        endWithoutAnswer(form, kShortWaitMs);
        return false;
    }
    return form.UpdateSocket->connected();
}

// The newest version the server has of the file; nothing when the check ends here (already shown).
std::optional<UString> askNewestVersion(TfrmUpdateProgram& form, const Check& check) {
    UpdateState& state = updateState();
    const std::string request = newVersionRequest(check.name);
    const auto replyOrEnd = [&] { return state.timedOut || state.aborted || state.replyReceived; };
    form.restartUpdateTimer(kShortWaitMs);
    state.replyReceived = false;
    sendAndWait(form, request, [&] { return replyOrEnd() || state.serverFetching; });
    if (state.timedOut || state.aborted) {
        endWithoutAnswer(form, kShortWaitMs);
        return std::nullopt;
    }
    if (!state.replyReceived) {
        // Error 209 or 210: the server fetches the version first, then says so with 212.
        toolbox::MVShowProgress(kCaption, kServerFetching, 1);
        form.restartUpdateTimer(kLongWaitMs);
        waitFor([&] { return state.timedOut || state.serverReady || state.aborted; }, kLongestWaitMs);
        if (!state.serverReady) {
            endWithoutAnswer(form, kLongWaitMs);
            return std::nullopt;
        }
        form.restartUpdateTimer(kShortWaitMs);
        state.replyReceived = false;
        sendAndWait(form, request, replyOrEnd);
        if (!state.replyReceived) {
            endWithoutAnswer(form, kShortWaitMs);
            return std::nullopt;
        }
    }
    return state.replyText;
}

// Gives up a download that has gone on for kLongestDownloadMs: the connection and what was collected go.
int abandonDownload(TfrmUpdateProgram& form, const Check& check) {
    UpdateState& state = updateState();
    form.UpdateTimer.setEnabled(false);
    form.UpdateSocket->close();
    form.DataNotReady = false;
    form.DataIsNewFile = false;
    state.payloadStream.clear();
    const UString why = u"Nedladdningen av " + check.name + u" avbröts efter " +
                        platform::intToText(kLongestDownloadMs / 60000) + u" minuter.";
    state.errorText += why + u"\r";
    toolbox::MVShowInfo(why);
    return 0;
}

int download(TfrmUpdateProgram& form, const Check& check) {
    UpdateState& state = updateState();
    toolbox::MVShowProgress(kCaption, kDownloading, 1);
    form.UpdateSocket->send(newClientRequest(check.name));
    form.restartUpdateTimer(kLongWaitMs);
    const bool ended =
        waitFor([&] { return state.timedOut || state.aborted || state.newClientResult != 0; }, kLongestDownloadMs);
    if (!ended) return abandonDownload(form, check);
    if (state.newClientResult == 0) return endWithoutAnswer(form, kLongWaitMs);
    return state.newClientResult;
}

int checkAgainstServer(const Check& check) {
    TfrmUpdateProgram& form = UpdateProgramForm();
    UpdateState& state = updateState();
    if (!connect(form)) return 0;
    const std::optional<UString> reply = askNewestVersion(form, check);
    if (!reply) return 0;

    const std::optional<long long> announced = versionNumberOfText(*reply);
    const long long serverVersion = announced.value_or(check.local.version);
    if (check.local.version >= serverVersion) return 3;
    state.announcedVersion = *reply;

    if (check.stagedExists() && check.ownProgram) {
        if (productVersionNumber(check.staged) == serverVersion) return startInstead(check, 3);
    } else if (check.stagedExists() && fileVersionNumber(check.staged) == serverVersion) {
        return 3;
    }
    return download(form, check);
}

// The report when a check against the server ends with nothing: an existing file is used as it is (3).
int reportFailure(const Check& check) {
    const UString& errors = updateState().errorText;
    if (platform::fileSystem().fileExists(check.local.path)) {
        UString text = u"Det gick inte kontrollera senaste verionen av " + check.name + u" mot servern!";
        if (!errors.empty()) text += u"\r\rFelet är: " + errors;
        toolbox::MVShowError(text);
        return 3;
    }
    if (!errors.empty()) {
        toolbox::MVShowError(u"Det gick inte att ladda ner senaste versionen av " + check.name + u"!\r\rFelet är: " +
                             errors);
    }
    return 0;
}

void showCheckError(const UString& message) {
    toolbox::MVShowInfo(u"Error in MVCheckForNewExeFile!\r\r" + message);
}

// Hides the progress application and stops UpdateTimer however the check against the server ends.
class ServerCheckScope {
public:
    ServerCheckScope() { toolbox::MVShowProgress(kCaption, kDownloading, 1); }
    ~ServerCheckScope() {
        UpdateProgramForm().UpdateTimer.setEnabled(false);
        toolbox::MVHideProgress();
    }
    ServerCheckScope(const ServerCheckScope&) = delete;
    ServerCheckScope& operator=(const ServerCheckScope&) = delete;
};

int checkForNewExeFile(UString& fileName) {
    const UString target = fileName.empty() ? platform::systemInfo().programFile() : fileName;
    Check check;
    check.local = localVersion(target);
    fileName = check.local.path;
    updateState().targetPath = check.local.path;
    check.name = fileNameOf(check.local.path);
    check.staged = stagedCopyPath(check.name);
    check.ownProgram = isRunningProgram(check.local.path);

    if (MVGetServerVersion() < kLowestServerVersion) return decideOffline(check);
    int result = 0;
    {
        const ServerCheckScope scope;
        try {
            result = checkAgainstServer(check);
        } catch (const platform::Error& error) {
            showCheckError(error.message());
        } catch (const std::bad_alloc& error) {
            showCheckError(platform::fromUtf8(error.what()));
        }
    }
    return result == 0 ? reportFailure(check) : result;
}

}  // namespace

int MVCheckForNewExeFile(UString& fileName) {
    try {
        return checkForNewExeFile(fileName);
    } catch (const platform::Error& error) {
        showCheckError(error.message());
    } catch (const std::bad_alloc& error) {
        showCheckError(platform::fromUtf8(error.what()));
    }
    return 0;
}

}  // namespace update
