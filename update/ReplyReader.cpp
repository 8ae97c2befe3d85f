#include "update/ReplyReader.h"

#include <algorithm>
#include <optional>

#include "toolbox/MessageBoxes.h"
#include "toolbox/TextHelpers.h"
#include "update/ReceivedFile.h"
#include "update/ReplyMarkers.h"
#include "update/UpdateProgramForm.h"
#include "update/UpdateState.h"

namespace update {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void erase(std::string& text, std::string_view part, std::size_t count) {
    const std::size_t at = text.find(part);
    if (at != std::string::npos) text.erase(at, count);
}

// A QueryServer request waits while its SocketTimer runs; the update check's requests while UpdateTimer runs.
bool queryWaits(const TfrmUpdateProgram& form) {
    return form.SocketTimer.enabled();
}
bool checkWaits(const TfrmUpdateProgram& form) {
    return form.UpdateTimer.enabled();
}

void accept(const UString& replyText) {
    UpdateState& state = updateState();
    state.replyText = replyText;
    state.replyReceived = true;
}

// Field 1 of a tagged reply, "<tag>version<close>": the text from the tag up to and including the closing tag's
// ":", split at ":". A reply whose closing tag is missing was cut short and is no reply.
std::optional<UString> taggedField(std::string_view text, std::string_view tag, std::string_view close) {
    const std::size_t start = text.find(tag);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = text.find(close, start + tag.size());
    if (end == std::string_view::npos) return std::nullopt;
    const UString tagged = platform::fromCp1252(text.substr(start, end + 1 - start));
    return toolbox::TokenAt(tagged, 1, u':');
}

// An error reply's text, from its code on. Every one is kept for the failure report; the code says whether the
// waiting code waits on, asks again or gives up.
void takeErrorReply(const UString& text) {
    UpdateState& state = updateState();
    state.errorText += text + u"\r";
    if (text.find(u"210") != UString::npos || text.find(u"209") != UString::npos) {
        state.serverFetching = true;
    } else if (text.find(u"212") != UString::npos) {
        state.serverReady = true;
    } else {
        state.aborted = true;
        if (text.find(u"213") == UString::npos) {
            toolbox::MVShowInfo(u"Servern svarade med följande meddelande:\r\r" + text);
        }
    }
}

void takeTextReply(const TfrmUpdateProgram& form, std::string text) {
    UpdateState& state = updateState();
    erase(text, kDataStart, kDataStart.size());
    erase(text, kDataEnd, kDataEnd.size());
    if (const auto version = taggedField(text, kNewVersionTag, kNewVersionClose)) {
        if ((queryWaits(form) || checkWaits(form)) && !state.replyReceived) accept(*version);
    }
    if (const auto version = taggedField(text, kServerVersionTag, kServerVersionClose)) {
        if (queryWaits(form) && !state.replyReceived) accept(*version);
    }
    const std::size_t error = text.find(kErrorTag);
    if (error != std::string::npos) {
        if (queryWaits(form) && !state.replyReceived) accept(UString());
        // Past the tag and the one character after it.
        const std::size_t code = std::min(error + kErrorTag.size() + 1, text.size());
        takeErrorReply(platform::fromCp1252(std::string_view(text).substr(code)));
    }
}

// A reply that grew beyond any program file of the suite: dropped, and the waiting code gives up.
void giveUpOversizedReply(TfrmUpdateProgram& form) {
    UpdateState& state = updateState();
    state.payloadStream.clear();
    state.payloadStream.shrink_to_fit();
    form.DataNotReady = false;
    form.DataIsNewFile = false;
    form.UpdateTimer.setEnabled(false);
    form.UpdateSocket->close();
    state.errorText += u"Svaret från servern var större än tillåtet och togs inte emot.\r";
    state.aborted = true;
}

// The wrapped reply collected so far is in the payload stream; `before` bytes of it were there before this read.
// The markers are looked for in the whole stream, so a marker that a read boundary cuts in two is still found.
void collect(TfrmUpdateProgram& form, std::size_t before) {
    UpdateState& state = updateState();
    std::string& stream = state.payloadStream;
    if (!form.DataIsNewFile && stream.starts_with(kNewClientTag)) {
        form.DataIsNewFile = true;
        stream.erase(0, kNewClientTag.size());
        before = 0;
    }
    const std::size_t searchFrom = before > kDataEnd.size() ? before - (kDataEnd.size() - 1) : 0;
    const std::size_t end = stream.find(kDataEnd, searchFrom);
    if (end == std::string::npos) {
        if (stream.size() > state.longestReplyBytes) return giveUpOversizedReply(form);
        // Each piece of a file starts the silence time-out over: it bounds a pause, not the whole transfer.
        if (form.DataIsNewFile) form.restartUpdateTimer(form.UpdateTimer.interval());
        return;
    }
    form.DataNotReady = false;
    // The end marker goes with the two characters after it, and so does whatever follows them.
    std::string reply = stream.substr(0, end);
    stream.clear();
    if (!form.DataIsNewFile) return takeTextReply(form, std::move(reply));

    // The closing tag, where it stands in the final read.
    const std::size_t tagFrom = before > kNewClientClose.size() ? before - (kNewClientClose.size() - 1) : 0;
    const std::size_t close = reply.rfind(kNewClientClose);
    if (close != std::string::npos && close >= tagFrom) reply.erase(close, kNewClientClose.size());
    form.UpdateTimer.setEnabled(false);
    form.DataIsNewFile = false;
    state.newClientResult = saveReceivedFile(reply);
    state.receiveBuffer.clear();
}

}  // namespace

void takeRead(TfrmUpdateProgram& form, std::string bytes) {
    UpdateState& state = updateState();
    state.receiveBuffer = std::move(bytes);
    const std::string& text = state.receiveBuffer;
    if (isBlank(text)) return;

    const bool collectingFile = form.DataNotReady && form.DataIsNewFile;
    if (!collectingFile && contains(text, kInvalidInput) && queryWaits(form) && !state.replyReceived) {
        accept(kOldServerVersion);
    }
    const std::size_t start = text.find(kDataStart);
    if (start != std::string::npos) {
        // A new wrapped reply: whatever an earlier one left is dropped.
        state.payloadStream = text.substr(start + kDataStart.size());
        form.DataIsNewFile = false;
        form.DataNotReady = true;
        return collect(form, 0);
    }
    if (form.DataNotReady) {
        const std::size_t before = state.payloadStream.size();
        state.payloadStream += text;
        return collect(form, before);
    }
    // An unwrapped reply is whole in one read.
    takeTextReply(form, text);
}

}  // namespace update
