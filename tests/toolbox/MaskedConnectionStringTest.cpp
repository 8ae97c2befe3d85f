#include <gtest/gtest.h>

#include "toolbox/MaskedConnectionString.h"

namespace {

using platform::UString;

TEST(MaskedConnectionStringTest, HidesEveryPasswordValueAndKeepsTheRest) {
    struct Case {
        UString given;
        UString shown;
    };
    const Case cases[] = {
        {u"Driver={PostgreSQL Unicode};Server=db;Uid=kf;Pwd=hemligt;",
         u"Driver={PostgreSQL Unicode};Server=db;Uid=kf;Pwd=*****;"},
        {u"Provider=SQLOLEDB.1;Password=hemligt;User ID=sa;Initial Catalog=T4",
         u"Provider=SQLOLEDB.1;Password=*****;User ID=sa;Initial Catalog=T4"},
        // Letter case and blanks around the key do not matter.
        {u"UID=sa; PWD =x1;DSN=t", u"UID=sa; PWD =*****;DSN=t"},
        {u"password=x", u"password=*****"},
        // A value in braces or quotes may hold ";" and "=", and a doubled closing character stands for itself.
        {u"Pwd={a;b=}}c};Uid=sa", u"Pwd=*****;Uid=sa"},
        {u"Password=\"se;cret\";Data Source=x", u"Password=*****;Data Source=x"},
        {u"Password='it''s;';Data Source=x", u"Password=*****;Data Source=x"},
        // A value before the password that begins with a quote is no quoted value to ODBC: the password after it
        // is still a password (an ODBC string from a user name such as "'x").
        {u"Driver={ODBC Driver 18 for SQL Server};Server=s;UID='x;PWD=hemligt;Encrypt=yes",
         u"Driver={ODBC Driver 18 for SQL Server};Server=s;UID='x;PWD=*****;Encrypt=yes"},
        {u"UID=\"x;PWD=hemligt", u"UID=\"x;PWD=*****"},
        // A brace that opens a value to ODBC is plain text to OLE DB: the password after it is hidden as well.
        {u"Provider=SQLOLEDB;User ID={x;Password=hemligt", u"Provider=SQLOLEDB;User ID={x;Password=*****"},
        // A user name that only holds the key's text is no password, but whatever either reading could take for
        // one is hidden.
        {u"User ID=klinikPassword=;Password=pw", u"User ID=klinikPassword=;Password=*****"},
        {u"User ID=\"a;Password=b\";Password=pw", u"User ID=\"a;Password=*****;Password=*****"},
        // An empty password has nothing to hide.
        {u"Uid=kf_test;Pwd=;", u"Uid=kf_test;Pwd=;"},
        // Keys that merely contain the word are no passwords.
        {u"PwdHint=x;Persist Security Info=False", u"PwdHint=x;Persist Security Info=False"},
        // Parts without a value and an empty string pass unchanged.
        {u"Trusted_Connection;Pwd=x", u"Trusted_Connection;Pwd=*****"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolbox::maskedConnectionString(c.given), c.shown) << platform::toUtf8(c.given);
    }
}

}  // namespace
