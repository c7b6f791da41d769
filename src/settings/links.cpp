// The web addresses, read from the settings file and checked before anything opens them.
#include "settings/links.h"

#include "settings/config.h"

namespace nimbo {
namespace {

constexpr const char* kSection = "LINKS";

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(s[i]) != prefix[i]) return false;
  }
  return true;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Printable ASCII that needs no quoting on a command line: no blank, quote, '<', '>', '^', '`',
// '|', '\\', '{', '}' or control character.
bool IsPathChar(char c) {
  if (c <= ' ' || c >= 0x7f) return false;
  switch (c) {
    case '"':
    case '\'':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return false;
    default:
      return true;
  }
}

// Splits an http(s) address into its host and what follows the host and port; false when it is
// not one.
bool SplitWebAddress(std::string_view text, std::string_view& host, std::string_view& rest) {
  if (StartsWithNoCase(text, "https://")) {
    text.remove_prefix(8);
  } else if (StartsWithNoCase(text, "http://")) {
    text.remove_prefix(7);
  } else {
    return false;
  }
  size_t i = 0;
  while (i < text.size() && IsHostChar(text[i])) ++i;
  host = text.substr(0, i);
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.') return false;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == ':') {
    size_t digits = 1;
    while (digits < text.size() && IsDigit(text[digits])) ++digits;
    if (digits == 1 || digits > 6) return false;
    text.remove_prefix(digits);
  }
  rest = text;
  return rest.empty() || rest.front() == '/';
}

std::string Read(CConfig& config, const char* key, const std::string& fallback,
                 bool (*valid)(std::string_view)) {
  std::string value = config.GetString(kSection, key, fallback);
  return valid(value) ? value : fallback;
}

std::string WithoutTrailingSlash(std::string_view s) {
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

bool IsWebAddress(std::string_view text) {
  std::string_view host, rest;
  if (!SplitWebAddress(text, host, rest)) return false;
  for (char c : rest) {
    if (!IsPathChar(c)) return false;
  }
  return true;
}

bool IsWebHost(std::string_view text) {
  std::string_view host, rest;
  return SplitWebAddress(text, host, rest) && (rest.empty() || rest == "/");
}

bool IsMailAddress(std::string_view text) {
  const size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return false;
  if (text.find('@', at + 1) != std::string_view::npos) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i > at ? !IsHostChar(c) : (!IsPathChar(c) || c == '?' || c == '&' || c == ':' || c == '/'))
      return false;
  }
  return text.back() != '.';
}

Links LoadLinks(platform::Files& files) {
  const Links defaults;
  CConfig config(files);
  Links links;
  links.Website = Read(config, "Website:", defaults.Website, IsWebAddress);
  links.SupportAddress = Read(config, "SupportAddress:", defaults.SupportAddress, IsMailAddress);
  links.ContactHost = Read(config, "ContactHost:", defaults.ContactHost, IsWebHost);
  links.PogoHost = Read(config, "PogoHost:", defaults.PogoHost, IsWebHost);
  return links;
}

std::string ContactPage(const Links& links) {
  return WithoutTrailingSlash(links.ContactHost) + std::string(kContactPagePath);
}

std::string PogoGamePage(const Links& links) {
  return WithoutTrailingSlash(links.PogoHost) + std::string(kPogoGamePath);
}

std::string ShownAddress(std::string_view address) {
  if (StartsWithNoCase(address, "https://")) {
    address.remove_prefix(8);
  } else if (StartsWithNoCase(address, "http://")) {
    address.remove_prefix(7);
  }
  return WithoutTrailingSlash(address);
}

}  // namespace nimbo
