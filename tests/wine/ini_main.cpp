// The settings store against the system's own initialisation-file functions: every file of the
// table is read through nimbo::ini and through GetPrivateProfileStringA/GetPrivateProfileIntA,
// and written through both, and the answers and files must agree. Prints one line per check.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/ini.h"
#include "win32/backend.h"

namespace {

struct Read {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  const char* fallback;
};

struct Write {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  const char* value;
};

const std::vector<Read>& Reads() {
  static const std::vector<Read> reads{
      {"present key", "[a]\r\nx=1\r\n", "a", "x", "d"},
      {"missing key", "[a]\r\nx=1\r\n", "a", "y", "d"},
      {"missing section", "[a]\r\nx=1\r\n", "b", "x", "d"},
      {"fallback loses trailing blanks", "[a]\r\n", "a", "x", "d  "},
      {"empty value", "[a]\r\nx=\r\n", "a", "x", "d"},
      {"blank value", "[a]\r\nx=   \r\n", "a", "x", "d"},
      {"blanks around names and value", "[ a ]\r\n  x  =  two words  \r\n", "a", "x", "d"},
      {"tabs around the value", "[a]\r\nx=\tv\t\r\n", "a", "x", "d"},
      {"names without regard to case", "[Sect]\r\nKey=v\r\n", "sECT", "kEY", "d"},
      {"duplicate sections, first key", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n[a]\r\nx=3\r\nz=4\r\n", "a", "x", "d"},
      {"duplicate sections, key of the second", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n[a]\r\nx=3\r\nz=4\r\n", "a", "z",
       "d"},
      {"duplicate keys", "[a]\r\nx=1\r\nx=2\r\n", "a", "x", "d"},
      {"LF line ends", "[a]\nx=1\ny=2\n", "a", "y", "d"},
      {"mixed line ends", "[a]\r\nx=1\ny=2\r\n", "a", "y", "d"},
      {"no line end at the end", "[a]\r\nx=last", "a", "x", "d"},
      {"key without =, asked for", "[a]\r\nx\r\ny=2\r\n", "a", "x", "d"},
      {"key without =, next key", "[a]\r\nx\r\ny=2\r\n", "a", "y", "d"},
      {"= in the value", "[a]\r\nx=b=c\r\n", "a", "x", "d"},
      {"quoted value", "[a]\r\nx=\"q v\"\r\n", "a", "x", "d"},
      {"single-quoted value", "[a]\r\nx='q'\r\n", "a", "x", "d"},
      {"one quote", "[a]\r\nx=\"q\r\n", "a", "x", "d"},
      {"commented key", "[a]\r\n;x=1\r\n", "a", "x", "d"},
      {"key with a colon", "[a]\r\nx:=1\r\n", "a", "x:", "d"},
      {"key without its colon", "[SPEED]\r\nPlaySpeed=5\r\n", "SPEED", "PlaySpeed:", "d"},
      {"key before any section", "x=1\r\n[a]\r\n", "a", "x", "d"},
      {"section without ]", "[a\r\nx=1\r\n", "a", "x", "d"},
      {"negative", "[a]\r\nn=-42\r\n", "a", "n", "d"},
      {"plus sign", "[a]\r\nn=+42\r\n", "a", "n", "d"},
      {"digits then text", "[a]\r\nn=12abc\r\n", "a", "n", "d"},
      {"no digits", "[a]\r\nn=abc\r\n", "a", "n", "d"},
      {"hexadecimal", "[a]\r\nn=0x10\r\n", "a", "n", "d"},
      {"hexadecimal, capital X", "[a]\r\nn=0X1f\r\n", "a", "n", "d"},
      {"negative hexadecimal", "[a]\r\nn=-0x10\r\n", "a", "n", "d"},
      {"hexadecimal without digits", "[a]\r\nn=0xg\r\n", "a", "n", "d"},
      {"binary prefix", "[a]\r\nn=0b101\r\n", "a", "n", "d"},
      {"octal prefix", "[a]\r\nn=0o17\r\n", "a", "n", "d"},
      {"leading zero", "[a]\r\nn=017\r\n", "a", "n", "d"},
      {"huge hexadecimal", "[a]\r\nn=0x1FFFFFFFF\r\n", "a", "n", "d"},
      {"largest int", "[a]\r\nn=2147483647\r\n", "a", "n", "d"},
      {"past the largest int", "[a]\r\nn=2147483648\r\n", "a", "n", "d"},
      {"2^32", "[a]\r\nn=4294967296\r\n", "a", "n", "d"},
      {"2^32 + 5", "[a]\r\nn=4294967301\r\n", "a", "n", "d"},
      {"huge", "[a]\r\nn=99999999999999999999\r\n", "a", "n", "d"},
      {"huge negative", "[a]\r\nn=-99999999999\r\n", "a", "n", "d"},
      {"blank then number", "[a]\r\nn=  7 \r\n", "a", "n", "d"},
  };
  return reads;
}

const std::vector<Write>& Writes() {
  static const std::vector<Write> writes{
      {"replace a value", "[a]\r\nx=1\r\ny=2\r\n", "a", "x", "9"},
      {"add a key to its section", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3"},
      {"add a section", "[a]\r\nx=1\r\n", "b", "y", "2"},
      {"new file", "", "a", "x", "1"},
      {"keep blanks and comments elsewhere", "; note\r\n[a]\r\n  x = 1 \r\n\r\n[b]\r\ny=2\r\n", "b", "y",
       "5"},
      {"replace where blanks surround it", "[a]\r\n  x = 1 \r\n", "a", "x", "2"},
      {"LF file, add a key", "[a]\nx=1\n", "a", "y", "2"},
      {"empty value", "[a]\r\nx=1\r\n", "a", "x", ""},
      {"value with blanks", "[a]\r\nx=1\r\n", "a", "x", " v "},
      {"duplicate sections, replace", "[a]\r\nx=1\r\n[a]\r\nx=2\r\n", "a", "x", "9"},
  };
  return writes;
}

// Where Wine's functions answer otherwise than our store, which follows Windows (or, where that
// is not settled, reads back the same). Under Wine these differences are expected and printed as
// such; anywhere else they are faults.
struct Deviation {
  const char* check;  // "kind: case name"
  const char* why;
};
const Deviation kWineDeviations[] = {
    {"int: empty value",
     "a key that is present reads as the integer of its text, 0 for none; Wine returns the default"},
    {"int: blank value", "as an empty value"},
    {"write: add a key to its section",
     "Windows changes only the line it writes and keeps every other byte; Wine writes the file anew "
     "without its blank lines"},
    {"write: keep blanks and comments elsewhere", "Wine writes the file anew without blanks and blank lines"},
    {"write: replace where blanks surround it",
     "Wine writes the file anew without the blanks around '='; what Windows does with the blanks of the "
     "line it rewrites is not settled, and both read back the same"},
    {"write: LF file, add a key", "Wine writes the file anew with CRLF line ends"},
    {"write: value with blanks",
     "Wine drops the leading blanks of the value written; Windows' choice is not settled, and both "
     "read back the same"},
};

const char* KnownWineDeviation(const std::string& check) {
  for (const Deviation& d : kWineDeviations) {
    if (check == d.check) return d.why;
  }
  return nullptr;
}

std::string Shown(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE h =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD wrote = 0;
  const bool ok =
      bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  CloseHandle(h);
  return ok;
}

std::string ReadFileBytes(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0) out.append(buffer, got);
  CloseHandle(h);
  return out;
}

}  // namespace

int main() {
  char temp[MAX_PATH + 1];
  GetTempPathA(sizeof(temp), temp);
  const std::string path = std::string(temp) + "nimbo_ini_" + std::to_string(GetCurrentProcessId()) + ".ini";
  const bool wine = nimbo::win32::UnderWine();
  int differences = 0;
  auto report = [&](bool same, const char* what, const char* name, const std::string& ours,
                    const std::string& system) {
    const char* known = wine ? KnownWineDeviation(std::string(what) + ": " + name) : nullptr;
    const char* verdict = same ? "same" : known != nullptr ? "wine" : "DIFF";
    differences += same || known != nullptr ? 0 : 1;
    std::printf("%s %s: %s\n", verdict, what, name);
    if (!same) std::printf("      ours   %s\n      system %s\n", ours.c_str(), system.c_str());
    if (!same && known != nullptr) std::printf("      Wine differs from Windows: %s\n", known);
    if (same && known != nullptr) std::printf("      (Wine now agrees here; the deviation can go)\n");
  };

  for (const Read& r : Reads()) {
    WriteFileBytes(path, r.text);
    // The system caches a file it read; writing it again through the system's own call with
    // nulls flushes that cache.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    std::string system(32767, '\0');
    const DWORD n = GetPrivateProfileStringA(r.section, r.key, r.fallback, system.data(),
                                             static_cast<DWORD>(system.size()), path.c_str());
    system.resize(n);
    const std::string ours = nimbo::ini::GetString(r.text, r.section, r.key, r.fallback);
    report(ours == system, "string", r.name, Shown(ours), Shown(system));
    const int fallback = -77;
    const int32_t ours_int = nimbo::ini::GetInt(r.text, r.section, r.key, fallback);
    const int32_t system_int =
        static_cast<int32_t>(GetPrivateProfileIntA(r.section, r.key, fallback, path.c_str()));
    report(ours_int == system_int, "int", r.name, std::to_string(ours_int), std::to_string(system_int));
  }
  for (const Write& w : Writes()) {
    if (w.text.empty()) {
      DeleteFileA(path.c_str());
    } else {
      WriteFileBytes(path, w.text);
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    WritePrivateProfileStringA(w.section, w.key, w.value, path.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    const std::string system = ReadFileBytes(path);
    const std::string ours = nimbo::ini::WriteString(w.text, w.section, w.key, w.value);
    report(ours == system, "write", w.name, Shown(ours), Shown(system));
  }
  DeleteFileA(path.c_str());
  std::printf("%d differences\n", differences);
  return differences == 0 ? 0 : 1;
}
