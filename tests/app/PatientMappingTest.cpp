// The rules that turn the dental system's patient into KUNDER columns, as tables of cases.
#include <gtest/gtest.h>

#include "app/PatientMapping.h"

namespace app {
namespace {

struct TextCase {
    UString given;
    UString expected;
};

TEST(PatientMapping, PersonnrGetsAHyphenBeforeTheLastFourUnlessItHasOne) {
    const TextCase cases[] = {
        {u"195604123981", u"19560412-3981"},   // twelve digits: after the eighth
        {u"5604123981", u"560412-3981"},       // ten digits: after the sixth
        {u"19560412-3981", u"19560412-3981"},  // already normalised
        {u"1956-04123981", u"1956-04123981"},  // a hyphen anywhere keeps the number as it is
        {u"560412+3981", u"560412+-3981"},     // a centenarian's "+" is no hyphen
        {u"123", u"-123"},                     // too short for four: the hyphen goes in front
        {u"", u"-"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(normalisedPersonnr(c.given), c.expected) << platform::toUtf8(c.given);
}

TEST(PatientMapping, OnlyFiveCharacterPostalCodesWithoutABlankAreSplit) {
    const TextCase cases[] = {
        {u"12345", u"123 45"}, {u"123 45", u"123 45"}, {u"1234", u"1234"}, {u"123456", u"123456"}, {u"", u""},
        {u"1234 ", u"1234 "},  {u"ABCDE", u"ABC DE"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(formattedPostalCode(c.given), c.expected) << platform::toUtf8(c.given);
}

TEST(PatientMapping, SexOneIsMaleEverythingElseFemale) {
    const TextCase cases[] = {{u"1", u"M"}, {u"2", u"K"}, {u"0", u"K"}, {u"", u"K"}, {u" 1", u"K"}, {u"11", u"K"}};
    for (const TextCase& c : cases) EXPECT_EQ(sexLetter(c.given), c.expected) << platform::toUtf8(c.given);
}

TEST(PatientMapping, TheFirstAddressLineWithMoreThanBlanksIsTakenUnchanged) {
    struct Case {
        UString address1, address2;
        std::optional<UString> expected;
    };
    const Case cases[] = {
        {u"Storgatan 14", u"Box 1", u"Storgatan 14"},
        {u" Storgatan 14 ", u"", u" Storgatan 14 "},  // blanks kept
        {u"   ", u"Box 1234", u"Box 1234"},
        {u"", u" Box 1 ", u" Box 1 "},
        {u"  ", u"   ", std::nullopt},
        {u"", u"", std::nullopt},
        {u"\t", u"", std::nullopt},  // a control character is as blank as a blank
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chosenAddress(c.address1, c.address2), c.expected) << platform::toUtf8(c.address1);
    }
}

TEST(PatientMapping, ThePatientIsMappedColumnByColumn) {
    DentalPatient patient;
    patient.Active = true;
    patient.Email = u"a@b.se";
    patient.Title = u"Dr";
    patient.FirstName = u"Åsa";
    patient.LastName = u"Öberg";
    patient.BirthDate = data::encodeDate(1980, 2, 29);
    patient.Sex = u"1";
    patient.Home = u"08-1";
    patient.Work = u"08-2";
    patient.Mobile = u"070-3";
    patient.Address1 = u"";
    patient.Address2 = u"Box 9";
    patient.City = u"Lund";
    patient.PostalCode = u"22100";

    const KunderColumns columns = mapDentalPatient(patient);
    EXPECT_EQ(columns.F_RNAMN, u"Åsa");
    EXPECT_EQ(columns.EFTERNAMN, u"Öberg");
    EXPECT_EQ(columns.FODELSEDAG, data::encodeDate(1980, 2, 29));
    EXPECT_EQ(columns.KON, u"M");
    EXPECT_EQ(columns.ADRESS, std::optional<UString>(u"Box 9"));
    EXPECT_EQ(columns.ORT, u"Lund");
    EXPECT_EQ(columns.POSTNR, u"221 00");
    EXPECT_EQ(columns.TEL1, u"08-1");
    EXPECT_EQ(columns.TITEL, u"Dr");
    EXPECT_EQ(columns.TEL1NOT, u"08-2");
    EXPECT_EQ(columns.TEL2, u"070-3");
    EXPECT_EQ(columns.EMAIL, u"a@b.se");
    EXPECT_EQ(columns.AKTIV, u"T");

    patient.Active = false;
    EXPECT_EQ(mapDentalPatient(patient).AKTIV, u"F");
}

TEST(PatientMapping, BirthDatesAreEqualOnlyToTheMillisecond) {
    const data::TDateTime day = data::encodeDate(1956, 4, 12);
    EXPECT_TRUE(sameDateTime(day, day));
    EXPECT_TRUE(sameDateTime(data::TDateTime(day.value + 1e-12), day));  // noise below the resolution
    EXPECT_FALSE(sameDateTime(data::TDateTime(day.value + data::encodeTime(8, 30, 0, 0).value), day));
    EXPECT_FALSE(sameDateTime(data::TDateTime(day.value + data::encodeTime(0, 0, 0, 1).value), day));
    EXPECT_TRUE(sameDateTime(data::TDateTime(), data::TDateTime(0.0)));
}

}  // namespace
}  // namespace app
