// The floater's designed layout: every component with its name, caption, size, colours and fonts.
#include "app/MainUnit.h"
#include "app/ProgramVersion.h"
#include "resources/FloaterPictures.h"

namespace app {

namespace {

ui::Font makeFont(const UString& name, int height, ui::Color color, bool bold) {
    return ui::Font{name, height, color, bold};
}

// A count box: a lowered box with its number at the bottom and a small centred title across its top.
void layOutCountBox(ui::Panel& box, ui::Label& title, ui::Control& parent, ui::Align align, int left, int width,
                    const UString& caption) {
    box.setParent(&parent);
    box.setBounds(left, 0, width, 35);
    box.setAlign(align);
    box.setBevels(ui::Bevel::Lowered, ui::Bevel::None);
    box.setColor(ui::colors::Silver);
    box.setCaption(u"0");
    box.setFont(makeFont(u"Arial", 16, ui::colors::Maroon, true));
    box.setCaptionAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Bottom);

    title.setParent(&box);
    title.setBounds(0, 0, width, 12);
    title.setAlign(ui::Align::Top);
    title.setAlignment(ui::HorizontalAlignment::Center);
    title.setFont(makeFont(u"Times New Roman", 9, ui::colors::Black, false));
    title.setCaption(caption);
}

}  // namespace

TKalvexFloaterFrm::TKalvexFloaterFrm()
    : ui::Form(nullptr, u"KalvexFloaterFrm", u"TKalvexFloaterFrm"),
      Panel7(this, u"Panel7"),
      BitBtn1(this, u"BitBtn1"),
      Button2(this, u"Button2"),
      Button1(this, u"Button1"),
      Panel10(this, u"Panel10"),
      Panel8(this, u"Panel8"),
      Label1(this, u"Label1"),
      Label2(this, u"Label2"),
      Panel9(this, u"Panel9"),
      Label3(this, u"Label3"),
      ProgressBar1(this, u"ProgressBar1"),
      ListBox1(this, u"ListBox1"),
      Panel6(this, u"Panel6"),
      Panel5(this, u"Panel5"),
      Panel4(this, u"Panel4"),
      Label4(this, u"Label4"),
      Panel11(this, u"Panel11"),
      Label5(this, u"Label5"),
      Panel2(this, u"Panel2"),
      Label6(this, u"Label6"),
      Panel3(this, u"Panel3"),
      Label7(this, u"Label7"),
      Panel1(this, u"Panel1"),
      Label8(this, u"Label8"),
      ImageList1(this, u"ImageList1", 16, 16),
      CoolTrayIcon1(this, u"CoolTrayIcon1"),
      PopupMenu1(this, u"PopupMenu1"),
      GtillTessel321(this, u"GtillTessel321", u"Gå till Tessel32"),
      N1(this, u"N1", u"-"),
      Visaformulr1(this, u"Visaformulr1", u"Visa formulär"),
      N2(this, u"N2", u"-"),
      Version1(this, u"Version1", u"Version: "),
      N3(this, u"N3", u"-"),
      Avsluta1(this, u"Avsluta1", u"Avsluta"),
      PopupMenu2(this, u"PopupMenu2"),
      Alltidverst1(this, u"Alltidverst1", u"Alltid överst"),
      Startaminimerad1(this, u"Startaminimerad1", u"Starta minimerad"),
      Frgainnanpatientlggstill1(this, u"Frgainnanpatientlggstill1", u"Fråga innan patient läggs till/uppdateras"),
      Visaformulrvidbyteavpatient1(this, u"Visaformulrvidbyteavpatient1", u"Visa formulär vid byte av patient"),
      BytlggtillpatientiBrisadirekt1(this, u"BytlggtillpatientiBrisadirekt1", u"Byt/lägg till patient i Tessel direkt"),
      Timer2(this, u"Timer2", 1000, false),
      Timer3(this, u"Timer3", 1000, false),
      Database1(this, u"Database1"),
      lopnrDatabase(this, u"lopnrDatabase"),
      T4Database(this, u"T4Database"),
      IniData(this, u"IniData"),
      lopnrQuery(this, u"lopnrQuery"),
      QGETPATNR(this, u"QGETPATNR"),
      QCHECKLOCKEDPATIENT(this, u"QCHECKLOCKEDPATIENT"),
      QANTALREG(this, u"QANTALREG"),
      QANTALREMISSER(this, u"QANTALREMISSER"),
      QANTALDAGANTS(this, u"QANTALDAGANTS"),
      QANTALKDAGANTS(this, u"QANTALKDAGANTS"),
      QANTALBILDER(this, u"QANTALBILDER"),
      T4PersonData(this, u"T4PersonData"),
      QKUNDER(this, u"QKUNDER"),
      QPERSONNR(this, u"QPERSONNR") {
    layOutComponents();
    setUpQueries();
    connectEvents();
}

TKalvexFloaterFrm::~TKalvexFloaterFrm() = default;

void TKalvexFloaterFrm::layOutComponents() {
    setBorderStyle(ui::BorderStyle::None);
    setCaption(u"KalvexFloaterFrm");
    setFont(makeFont(u"MS Sans Serif", 11, ui::colors::Black, false));
    setBounds(1075, 97, 240, 96);
    setClientSize(240, 96);
    setStayOnTop(true);
    setPopupMenu(&PopupMenu2);

    // Top bar.
    Panel7.setParent(this);
    Panel7.setBounds(0, 0, 240, 33);
    Panel7.setAlign(ui::Align::Top);
    Panel7.setBevels(ui::Bevel::None, ui::Bevel::Raised);

    BitBtn1.setParent(&Panel7);
    BitBtn1.setBounds(2, 2, 113, 25);
    BitBtn1.setCaption(u"Gå till Tessel32");
    BitBtn1.setGlyph(resources::goToRecordSystemGlyph());

    Button2.setParent(&Panel7);
    Button2.setBounds(208, 1, 15, 15);
    Button2.setCaption(u"-");
    Button2.setFont(makeFont(u"MS Sans Serif", 32, ui::colors::Black, true));

    Button1.setParent(&Panel7);
    Button1.setBounds(224, 1, 15, 15);
    Button1.setCaption(u"X");
    Button1.setFont(makeFont(u"MS Sans Serif", 11, ui::colors::Black, true));

    Panel10.setParent(&Panel7);
    Panel10.setAlign(ui::Align::Client);
    Panel10.setBevels(ui::Bevel::None, ui::Bevel::None);
    Panel10.setCaption(u"Uppdaterar Tessels databas, vänta...");
    Panel10.setVisible(false);

    // Patient bar.
    Panel8.setParent(this);
    Panel8.setBounds(0, 33, 240, 28);
    Panel8.setAlign(ui::Align::Top);
    Panel8.setBevels(ui::Bevel::Lowered, ui::Bevel::None);

    Label1.setParent(&Panel8);
    Label1.setBounds(7, 8, 74, 13);
    Label1.setCaption(u"Aktuell patient:");

    Label2.setParent(&Panel8);
    Label2.setBounds(82, 7, 150, 16);
    Label2.setCaption(u"(ingen)");
    Label2.setFont(makeFont(u"MS Sans Serif", 13, ui::colors::Green, true));

    // Lower area, back to front: batch, messages, counters.
    Panel9.setParent(this);
    Panel9.setAlign(ui::Align::Client);
    Panel9.setBevels(ui::Bevel::None, ui::Bevel::None);
    Label3.setParent(&Panel9);
    Label3.setBounds(0, 0, 240, 13);
    Label3.setAlign(ui::Align::Top);
    Label3.setCaption(u"Aktiv post:");
    ProgressBar1.setParent(&Panel9);
    ProgressBar1.setAlign(ui::Align::Client);
    ListBox1.setParent(&Panel9);
    ListBox1.setBounds(88, 16, 57, 25);

    Panel6.setParent(this);
    Panel6.setAlign(ui::Align::Client);
    Panel6.setBevels(ui::Bevel::None, ui::Bevel::Raised);
    Panel6.setCaption(u"Patienten finns ej i Tessel32");
    Panel6.setFont(makeFont(u"Arial", 16, ui::colors::Maroon, true));

    Panel5.setParent(this);
    Panel5.setAlign(ui::Align::Client);
    Panel5.setBevels(ui::Bevel::None, ui::Bevel::None);
    // The four right-aligned boxes keep the order of their designed positions; the first takes what is left.
    layOutCountBox(Panel4, Label4, Panel5, ui::Align::Client, 0, 62, u"Registreringar");
    layOutCountBox(Panel11, Label5, Panel5, ui::Align::Right, 62, 42, u"Brev");
    layOutCountBox(Panel2, Label6, Panel5, ui::Align::Right, 104, 44, u"Dag S");
    layOutCountBox(Panel3, Label7, Panel5, ui::Align::Right, 148, 47, u"Dag K");
    layOutCountBox(Panel1, Label8, Panel5, ui::Align::Right, 195, 45, u"Bilder");

    // Icon and menus.
    ImageList1.add(resources::unlitBulbPicture());
    ImageList1.add(resources::litBulbPicture());
    ImageList1.add(resources::crossedBulbPicture());
    CoolTrayIcon1.setIcons(&ImageList1);
    CoolTrayIcon1.setIconIndex(0);
    CoolTrayIcon1.popupMenu = &PopupMenu1;

    for (ui::MenuItem* item : {&GtillTessel321, &N1, &Visaformulr1, &N2, &Version1, &N3, &Avsluta1}) {
        PopupMenu1.add(*item);
    }
    for (ui::MenuItem* item : {&Alltidverst1, &Startaminimerad1, &Frgainnanpatientlggstill1,
                               &Visaformulrvidbyteavpatient1, &BytlggtillpatientiBrisadirekt1}) {
        PopupMenu2.add(*item);
    }
}

void TKalvexFloaterFrm::connectEvents() {
    onCreate = [this](platform::Component&) { FormCreate(); };
    onShow = [this](platform::Component&) { FormShow(); };
    onClose = [this](ui::Form&, ui::CloseAction& action) { FormClose(action); };

    // The floater is dragged by its surface, its bars, the patient's name, the message panel and the count boxes;
    // the count titles, "Aktuell patient:" and the buttons keep their own clicks.
    const auto mouseDown = [this](ui::Control& sender, ui::MouseButton button, ui::ShiftState shift, int x, int y) {
        FormMouseDown(sender, button, shift, x, y);
    };
    const auto mouseMove = [this](ui::Control& sender, ui::ShiftState shift, int x, int y) {
        FormMouseMove(sender, shift, x, y);
    };
    for (ui::Control* dragSurface :
         std::initializer_list<ui::Control*>{this, &topBar, &patientBar, &patientName, &messagePanel, &registrationsBox,
                                             &lettersBox, &dayNotesBox, &consultantDayNotesBox, &imagesBox}) {
        dragSurface->onMouseDown = mouseDown;
        dragSurface->onMouseMove = mouseMove;
    }

    Alltidverst1.onClick = [this](platform::Component&) { CheckBox1Click(); };
    Startaminimerad1.onClick = [this](platform::Component&) { CheckBox2Click(); };
    Frgainnanpatientlggstill1.onClick = [this](platform::Component&) { Frgainnanpatientlggstill1Click(); };
    Visaformulrvidbyteavpatient1.onClick = [this](platform::Component&) { Visaformulrvidbyteavpatient1Click(); };
    BytlggtillpatientiBrisadirekt1.onClick = [this](platform::Component&) { BytlggtillpatientiBrisadirekt1Click(); };
    Button1.onClick = [this](platform::Component&) { Button1Click(); };
    Button2.onClick = [this](platform::Component&) { Button2Click(); };
    Avsluta1.onClick = [this](platform::Component&) { Avsluta1Click(); };
    Visaformulr1.onClick = [this](platform::Component&) { Visaformulr1Click(); };
    GtillTessel321.onClick = [this](platform::Component&) { GtillTessel321Click(); };
    CoolTrayIcon1.onClick = [this](platform::Component&) { CoolTrayIcon1Click(); };
    Timer2.onTimer = [this](platform::Component&) { Timer2Timer(); };
    Timer3.onTimer = [this](platform::Component&) { Timer3Timer(); };
    BitBtn1.onClick = [this](platform::Component&) { BitBtn1Click(); };
    Panel4.onDblClick = [this](platform::Component&) { Panel4DblClick(); };
    Panel11.onDblClick = [this](platform::Component&) { Panel11DblClick(); };
    Panel2.onDblClick = [this](platform::Component&) { Panel2DblClick(); };
    Panel3.onDblClick = [this](platform::Component&) { Panel3DblClick(); };
    Panel1.onDblClick = [this](platform::Component&) { Panel1DblClick(); };
}

}  // namespace app
