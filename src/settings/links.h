// The web addresses the program shows and opens: the maker's website and support contact, and
// the host of the game's page. They are settings with defaults, read from the settings file's
// [LINKS] section and never written by the program.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace nimbo {

struct Links {
  // The maker's website, shown in the About box and opened by it and by "Website".
  std::string Website = "https://crosswordnimbo.example";
  // The support contact address, shown as the About box's contact link.
  std::string SupportAddress = "help@crosswordnimbo.example";
  // The host of the maker's contact page, without a path.
  std::string ContactHost = "https://crosswordnimbo.example";
  // The host of the Pogo site, without a path.
  std::string PogoHost = "https://www.pogo.com";
};

// The fixed paths the hosts are joined with.
constexpr std::string_view kContactPagePath = "/contact-support.php";
constexpr std::string_view kPogoGamePath = "/games/crossword-cove";

// Reads the four addresses from the settings file. A value that is not of its kind keeps the
// default: the addresses are handed to the shell's "open", which would run a program or open a
// file just as readily as a web page.
Links LoadLinks(platform::Files& files);

// A web address: "http://" or "https://" (any case), a host of letters, digits, '.' and '-', an
// optional ":port", then an optional path of URL characters (no blanks, quotes or controls).
bool IsWebAddress(std::string_view text);
// As IsWebAddress, without a path (a trailing '/' is allowed).
bool IsWebHost(std::string_view text);
// A plain e-mail address: name@host, with no blanks, quotes, controls or '?' and '&'.
bool IsMailAddress(std::string_view text);

// The contact page and the game's page: host (its trailing '/' dropped) and the fixed path.
std::string ContactPage(const Links& links);
std::string PogoGamePage(const Links& links);
// The website as the About box shows it: without its scheme and trailing '/'.
std::string ShownAddress(std::string_view address);

}  // namespace nimbo
