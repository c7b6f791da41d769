// The web addresses from the settings file: what is taken, and what keeps its default because
// the shell would run or open it as something other than a web page.
#include "settings/links.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_files.h"

namespace nimbo {
namespace {

// web_address allows any path and query after the host; web_host allows only scheme, host,
// optional port and a trailing slash.
struct LinkCase {
  const char* value;
  bool web_address;
  bool web_host;
};

// Rejected: empty or over-long ports, empty or dotted-edge hosts, blanks, quotes, backslashes,
// user names, missing or non-web schemes, and bare paths or names. The scheme matches without
// regard to case.
TEST(Links, OnlyWebAddressesAndHostsAreTaken) {
  const LinkCase cases[] = {
      {"https://www.example.org", true, true},
      {"HTTP://www.example.org/", true, true},
      {"http://127.0.0.1:8080", true, true},
      {"https://www.example.org/a/b.php?x=1&y=2#top", true, false},
      {"https://www.example.org:", false, false},
      {"https://www.example.org:1234567", false, false},
      {"https://", false, false},
      {"https://.example.org", false, false},
      {"https://www.example.org./x", false, false},
      {"https://www.example.org/a b", false, false},
      {"https://www.example.org/\"x\"", false, false},
      {"https://www.example.org\\x", false, false},
      {"https://user@www.example.org", false, false},
      {"www.example.org", false, false},
      {"C:\\Windows\\System32\\calc.exe", false, false},
      {"calc", false, false},
      {"file:///C:/Windows/System32/calc.exe", false, false},
      {"\\\\server\\share\\run.exe", false, false},
      {"javascript:alert(1)", false, false},
      {"", false, false},
  };
  for (const LinkCase& c : cases) {
    // Labels each failure with the value being tested.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsWebAddress(c.value), c.web_address);
    EXPECT_EQ(IsWebHost(c.value), c.web_host);
  }
}

TEST(Links, MailAddressesArePlain) {
  EXPECT_TRUE(IsMailAddress("support@example.org"));
  EXPECT_TRUE(IsMailAddress("first.last+nimbo@mail.example.org"));
  // A mail address is plain: exactly one @ with text on both sides, no blanks, quotes, query,
  // scheme prefix or trailing dot.
  for (const char* bad : {"", "support", "@example.org", "support@", "a@b@example.org", "a b@example.org",
                          "support@example.org?cc=x", "mailto:support@example.org", "support@exa mple.org",
                          "support@example.org.", "\"q\"@example.org"}) {
    EXPECT_FALSE(IsMailAddress(bad)) << bad;
  }
}

TEST(Links, LoadKeepsTheDefaultForAMissingOrBadValue) {
  const Links defaults;
  testing::MemoryFiles none;
  const Links missing = LoadLinks(none);
  // With no settings file, every field keeps its default.
  EXPECT_EQ(missing.Website, defaults.Website);
  EXPECT_EQ(missing.SupportAddress, defaults.SupportAddress);
  EXPECT_EQ(missing.ContactHost, defaults.ContactHost);
  EXPECT_EQ(missing.PogoHost, defaults.PogoHost);

  testing::MemoryFiles good;
  good.Put("Vorlix.ini",
           "[LINKS]\r\nWebsite:=https://nimbo.example.org/home\r\nSupportAddress:=help@example.org\r\n"
           "ContactHost:=https://help.example.org/\r\nPogoHost:=http://127.0.0.1:8000\r\n");
  const Links read = LoadLinks(good);
  EXPECT_EQ(read.Website, "https://nimbo.example.org/home");
  EXPECT_EQ(read.SupportAddress, "help@example.org");
  // The contact page is built from the host, with no doubled slash when the host ends in one.
  EXPECT_EQ(ContactPage(read), "https://help.example.org/contact-support.php");
  EXPECT_EQ(PogoGamePage(read), "http://127.0.0.1:8000/games/crossword-cove");
  // The shown address drops the scheme.
  EXPECT_EQ(ShownAddress(read.Website), "nimbo.example.org/home");

  testing::MemoryFiles bad;
  bad.Put("Vorlix.ini",
          "[LINKS]\r\nWebsite:=C:\\Windows\\System32\\calc.exe\r\nSupportAddress:=x\r\n"
          "ContactHost:=https://help.example.org/page\r\nPogoHost:=\r\n");
  // Each field is checked on its own: the program path is no web address, x is no mail address, a
  // host with a path is no bare host, and an empty value is missing.
  const Links kept = LoadLinks(bad);
  EXPECT_EQ(kept.Website, defaults.Website);
  EXPECT_EQ(kept.SupportAddress, defaults.SupportAddress);
  EXPECT_EQ(kept.ContactHost, defaults.ContactHost);
  EXPECT_EQ(kept.PogoHost, defaults.PogoHost);
}

// The defaults must pass the same checks that LoadLinks applies to values from the file.
TEST(Links, DefaultsAreOfTheirKind) {
  const Links defaults;
  EXPECT_TRUE(IsWebAddress(defaults.Website));
  EXPECT_TRUE(IsMailAddress(defaults.SupportAddress));
  EXPECT_TRUE(IsWebHost(defaults.ContactHost));
  EXPECT_TRUE(IsWebHost(defaults.PogoHost));
  EXPECT_EQ(PogoGamePage(defaults), "https://www.pogo.com/games/crossword-cove");
}

}  // namespace
}  // namespace nimbo
