// Reading and writing initialisation-file text.
#include "settings/ini.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nimbo::ini {
namespace {

// expected is nullopt when the lookup must find nothing.
struct LookupCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

// Section and key match whole and without regard to case, and a key's colon is part of its name.
// Blanks around names and values are trimmed, one pair of matching quotes is removed, and the
// first of two equal keys wins.
TEST(IniLookup, FindsValuesAsThePlatformReaderDoes) {
  const LookupCase cases[] = {
      {"colon key", "[SPEED]\r\nPlaySpeed:=5\r\n", "SPEED", "PlaySpeed:", "5"},
      {"colon is part of the key", "[SPEED]\r\nPlaySpeed:=5\r\n", "SPEED", "PlaySpeed", std::nullopt},
      {"key without its colon", "[SPEED]\r\nPlaySpeed=5\r\n", "SPEED", "PlaySpeed:", std::nullopt},
      {"case of section and key", "[speed]\nplayspeed:=7\n", "SPEED", "PlaySpeed:", "7"},
      {"blanks around everything", "  [ SPEED ]  \n \tPlaySpeed: \t=  7 \t\n", "SPEED", "PlaySpeed:", "7"},
      {"blanks inside a value stay", "[SOUND]\nSoundFile:= my  sound.wav \n", "SOUND",
       "SoundFile:", "my  sound.wav"},
      {"empty value", "[SOUND]\r\nSoundFile:=\r\n", "SOUND", "SoundFile:", ""},
      {"matching quotes dropped", "[SOUND]\nSoundFile:=\"C:\\a b.wav\"\n", "SOUND",
       "SoundFile:", "C:\\a b.wav"},
      {"single quotes dropped", "[SOUND]\nSoundFile:='x'\n", "SOUND", "SoundFile:", "x"},
      {"unmatched quotes kept", "[SOUND]\nSoundFile:=\"x'\n", "SOUND", "SoundFile:", "\"x'"},
      {"'=' inside the value", "[SOUND]\nSoundFile:=a=b\n", "SOUND", "SoundFile:", "a=b"},
      {"key in another section", "[GENERAL]\nPlaySpeed:=5\n[SPEED]\nX=1\n", "SPEED",
       "PlaySpeed:", std::nullopt},
      {"key before any section", "PlaySpeed:=5\n[SPEED]\n", "SPEED", "PlaySpeed:", std::nullopt},
      {"section name is whole", "[SPEEDY]\nPlaySpeed:=5\n", "SPEED", "PlaySpeed:", std::nullopt},
      {"key name is whole", "[SPEED]\nPlaySpeed:x=5\nXPlaySpeed:=6\n", "SPEED", "PlaySpeed:", std::nullopt},
      {"commented key", "[SPEED]\n;PlaySpeed:=5\n", "SPEED", "PlaySpeed:", std::nullopt},
      {"first of two keys", "[SPEED]\nPlaySpeed:=4\nPlaySpeed:=9\n", "SPEED", "PlaySpeed:", "4"},
      {"header without ']'", "[SPEED\nPlaySpeed:=5\n", "SPEED", "PlaySpeed:", std::nullopt},
      {"last line without line end", "[SPEED]\r\nPlaySpeed:=8", "SPEED", "PlaySpeed:", "8"},
      {"later section after blank lines", "[A]\r\nx=1\r\n\r\n[SPEED]\r\n\r\nPlaySpeed:=2\r\n", "SPEED",
       "PlaySpeed:", "2"},
      {"empty text", "", "SPEED", "PlaySpeed:", std::nullopt},
      {"value cut at a NUL", std::string("[S]\nK=ab\0cd\n", 12), "S", "K", "ab"},
  };
  // Every case goes through FindValue with the same section and key types, so only the text and
  // names vary.
  for (const auto& c : cases) {
    EXPECT_EQ(FindValue(c.text, c.section, c.key), c.expected) << c.name;
  }
}

// The fallback is used only when the key is absent, and its trailing blanks are trimmed.
TEST(IniLookup, MissingKeysGiveTheFallback) {
  const std::string text = "[SOUND]\r\nSoundFile:=\r\n[SPEED]\r\nPlaySpeed:=\r\n";
  EXPECT_EQ(GetString(text, "SOUND", "Other:", "Vorlix.wav"), "Vorlix.wav");
  EXPECT_EQ(GetString(text, "NONE", "SoundFile:", "x.wav"), "x.wav");
  EXPECT_EQ(GetString("", "SOUND", "SoundFile:", "x.wav  "), "x.wav") << "trailing blanks of the fallback go";
  // Present but empty is not missing.
  EXPECT_EQ(GetString(text, "SOUND", "SoundFile:", "Vorlix.wav"), "");
  // A key that is present with an empty value reads as 0, not as the fallback 3.
  EXPECT_EQ(GetInt(text, "SPEED", "PlaySpeed:", 3), 0);
  EXPECT_EQ(GetInt(text, "SPEED", "Other:", 3), 3);
  EXPECT_EQ(GetInt("", "SPEED", "PlaySpeed:", -7), -7);
}

// Digits stop at the first non-digit: "0b102" reads as binary 10, which is 2. Values wrap to 32
// bits: 4294967297 is 2^32 + 1, giving 1, and 0x1FFFFFFFF keeps its low 32 bits, all ones, giving
// -1.
TEST(IniLookup, ParsesLeadingSignedDigitsAsTheSystemDoes) {
  const struct {
    const char* value;
    int32_t expected;
  } cases[] = {
      {"5", 5},
      {"-3", -3},
      {"+4", 4},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {" 7 ", 7},
      {"0x10", 16},  // the system's reader takes C prefixes in lower case
      {"-0x10", -16},
      {"0X10", 0},
      {"0xg", 0},
      {"0b101", 5},
      {"0b102", 2},
      {"0o17", 15},
      {"0x1FFFFFFFF", -1},
      {"- 5", 0},
      {"007", 7},
      {"3.9", 3},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"4294967297", 1},  // wraps around like the platform's conversion
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInt(c.value), c.expected) << '"' << c.value << '"';
    // The fallback 99 never appears, because a present but unparsable value reads as 0.
    EXPECT_EQ(GetInt(std::string("[S]\nK=") + c.value + "\n", "S", "K", 99), c.expected) << c.value;
  }
}

// expected is the whole text after the write.
struct WriteCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  const char* value;
  std::string expected;
};

// Writes change only the value text and keep blanks around it, the file's spelling and its line
// ends. A new key goes after its section's last non-blank line; a new section goes at the end, and
// a line end is added first when the file's last line lacks one.
TEST(IniWrite, ChangesOnlyTheKey) {
  const WriteCase cases[] = {
      {"new file", "", "SPEED", "PlaySpeed:", "3", "[SPEED]\r\nPlaySpeed:=3\r\n"},
      {"value replaced in place, everything else kept",
       "; my settings\r\n[SPEED]\r\n  PlaySpeed: = 5  \r\n\r\n[SOUND]\r\nSoundFile:=x\r\n", "SPEED",
       "PlaySpeed:", "10",
       "; my settings\r\n[SPEED]\r\n  PlaySpeed: = 10  \r\n\r\n[SOUND]\r\nSoundFile:=x\r\n"},
      {"spelling and LF line ends of the file kept", "[speed]\nplayspeed:=5\n", "SPEED", "PlaySpeed:", "7",
       "[speed]\nplayspeed:=7\n"},
      {"empty value filled", "[SOUND]\r\nSoundFile:=\r\n", "SOUND", "SoundFile:", "a.wav",
       "[SOUND]\r\nSoundFile:=a.wav\r\n"},
      {"value emptied", "[SOUND]\r\nSoundFile:=a.wav\r\n", "SOUND", "SoundFile:", "",
       "[SOUND]\r\nSoundFile:=\r\n"},
      {"quoted value replaced whole", "[SOUND]\nSoundFile:=\"a b.wav\"\n", "SOUND", "SoundFile:", "c.wav",
       "[SOUND]\nSoundFile:=c.wav\n"},
      {"new key at the end of its section, before the blank line", "[SPEED]\r\nA=1\r\n\r\n[SOUND]\r\nB=2\r\n",
       "SPEED", "C", "3", "[SPEED]\r\nA=1\r\nC=3\r\n\r\n[SOUND]\r\nB=2\r\n"},
      {"new key in an empty section", "[SPEED]\n[SOUND]\nB=2\n", "SPEED", "C", "3",
       "[SPEED]\nC=3\n[SOUND]\nB=2\n"},
      {"new key after a last line without line end", "[SPEED]\nA=1", "SPEED", "C", "3", "[SPEED]\nA=1\nC=3"},
      {"new section after a last line without line end", "[SPEED]\nA=1", "SOUND", "B", "2",
       "[SPEED]\nA=1\n[SOUND]\nB=2\n"},
      {"new section keeps comments and stray lines", ";c\r\nstray\r\n[A]\r\nx=1\r\n", "B", "y", "2",
       ";c\r\nstray\r\n[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"a key without its colon is another key", "[SPEED]\r\nPlaySpeed=5\r\n", "SPEED", "PlaySpeed:", "4",
       "[SPEED]\r\nPlaySpeed=5\r\nPlaySpeed:=4\r\n"},
      {"commented key left alone", "[SPEED]\n;PlaySpeed:=5\n", "SPEED", "PlaySpeed:", "4",
       "[SPEED]\n;PlaySpeed:=5\nPlaySpeed:=4\n"},
  };
  for (const auto& c : cases) {
    const std::string written = WriteString(c.text, c.section, c.key, c.value);
    EXPECT_EQ(written, c.expected) << c.name;
    // Reading the written text back must give the value, so writing and lookup agree on every
    // case.
    EXPECT_EQ(GetString(written, c.section, c.key, "missing"), c.value) << c.name;
  }
}

}  // namespace
}  // namespace nimbo::ini
