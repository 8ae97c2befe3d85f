#include "tests/app/PatientFixture.h"

#include <fstream>

#include "platform/data/Query.h"

namespace app::testing {

PatientFixture::PatientFixture() {
    registerPatientMessages();
    // Process-wide: a number left by an earlier test must not reach this one.
    RequestedPersonnr().clear();
    otherProcess = platform.desktop.newProcess();
    // The floater stays on screen so that the tests see what it shows; Tessel32 is not asked about first.
    storeSetting(u"StartMinimized", u"0");
}

void PatientFixture::recordSql(const std::string& sql) {
    const auto file = root.path() / "change.sql";
    std::ofstream(file) << sql;
    runSqlFile(databases.record, file);
}

void PatientFixture::recordSqlThroughFloater(const platform::UString& sql) {
    data::Query query;
    query.setConnection(&floater().Database1);
    query.SQL.Add(sql);
    query.ExecSQL();
}

TKalvexFloaterFrm& PatientFixture::floater() {
    if (floater_ == nullptr) floater_ = &startFloater();
    return *floater_;
}

platform::UString PatientFixture::lastDialogText() const {
    const auto& dialogs = platform.widgetset.dialogs();
    return dialogs.empty() ? platform::UString() : dialogs.back().text;
}

PatientFixture::Tessel32 PatientFixture::startTessel32(bool minimised) {
    Tessel32 tessel;
    tessel.application = platform.desktop.createWindow({u"TApplication", u"Tessel32", 0, true, otherProcess});
    tessel.pages = platform.desktop.createWindow({u"TPagesDlg", u"Patient", 0, true, otherProcess});
    platform.desktop.setHandler(tessel.pages,
                                [this](platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
                                    received.push_back({message, wParam, lParam});
                                    return platform::LResult{0};
                                });
    if (minimised) platform.desktop.setMinimized(tessel.application, true);
    return tessel;
}

platform::WindowHandle PatientFixture::dentalWindow(const std::vector<platform::UString>& texts,
                                                    const platform::UString& title) {
    const auto window = platform.desktop.createWindow({u"TfrmJournal", title, 0, true, otherProcess});
    for (const auto& text : texts) platform.desktop.createWindow({u"Static", text, window, true, otherProcess});
    return window;
}

platform::LResult PatientFixture::handOver(const platform::UString& text) {
    auto& desktop = platform.desktop;
    desktop.setCurrentProcess(otherProcess);
    const platform::Atom atom = text.empty() ? 0 : desktop.globalAddAtom(text);
    const platform::LResult answer =
        desktop.sendMessage(floater().windowHandle(), patientMessages().SET_ACTIVE_PERSONNR, 0, atom);
    if (atom != 0) desktop.globalDeleteAtom(atom);
    desktop.setCurrentProcess(0);
    return answer;
}

}  // namespace app::testing
