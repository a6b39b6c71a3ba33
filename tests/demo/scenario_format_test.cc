// SPDX-License-Identifier: Apache-2.0
// The simulator's scenario and profile formats: bad lines are refused with
// their line number and what is wrong; every shipped file reads.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim.h"
#include "sim_internal.h"

namespace {

using testing::HasSubstr;

// Feeds scenario and profile text to the simulator's parsers and checks both the parsed result and
// the exact complaint. ParseScenario and ParseProfile take the text plus a name that reappears in
// errors as "name:line:", while LoadScenario and LoadProfile take a path and are run on the
// shipped folders. The parsers fill an output object and an error string and return false on
// refusal, so the checks look at the return value first and then at one of the two. QuoteWord and
// SplitWords are checked as a pair that must undo each other.
TEST(ScenarioFormat, ReadsDelaysQuotesAndComments) {
  sim::Scenario s;
  std::string error;
  ASSERT_TRUE(
      sim::ParseScenario("# boot\n"
                         "\n"
                         "status sim 5   # PIN lock\n"
                         "+0.5 note \"two  words \\\"quoted\\\"\"\n"
                         "  +2 status wan provider \"Demo Mobile\"\n",
                         "t.scn", s, error))
      << error;
  // Five lines of input give three steps: the comment line and the blank line yield none but still
  // count in the numbering, so the first step is number 3.
  ASSERT_EQ(s.lines.size(), 3u);
  EXPECT_EQ(s.lines[0].number, 3);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(s.lines[0].words, (sim::Words{"status", "sim", "5"}));
  EXPECT_DOUBLE_EQ(s.lines[1].delay, 0.5);
  // Both spaces inside the quotes survive, and each escaped quote comes back as a plain one.
  EXPECT_EQ(s.lines[1].words, (sim::Words{"note", "two  words \"quoted\""}));
  EXPECT_EQ(s.lines[2].number, 5);
  EXPECT_DOUBLE_EQ(s.lines[2].delay, 2.0);
  EXPECT_EQ(s.lines[2].words.back(), "Demo Mobile");
}

TEST(ScenarioFormat, RefusesABadLineWithItsNumberAndWhatIsWrong) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Many rows sit just past a limit: battery 101 against 100, await with 86401 against 86400, a
  // provider of 65 digits against 64. Others are near misses, such as /mmc2x, which shares a
  // prefix with /mmc2 but is not below it.
  const Case cases[] = {
      {"no-such-step 1", "unknown step \"no-such-step\""},
      {"status", "usage: status"},
      {"status sim", "usage: status"},
      {"status bogus 1", "unknown status record \"bogus\""},
      {"status sim five", "\"five\" is neither a number"},
      {"status sim 99999999999", "neither a number"},
      {"status battery hot 1", "nor one of percent, level"},
      {"status key wps x", "\"x\" is not a 32-bit number"},
      {"status wan provider 12345678901234567890123456789012345678901234567890123456789012345",
       "at most 64 characters"},
      {"wait", "usage: wait SECONDS"},
      {"wait -1", "wait needs seconds"},
      {"wait soon", "wait needs seconds"},
      {"wait 100000", "wait needs seconds from 0 to 86400"},
      {"await item x y 86401", "the time limit must be seconds from 0 to 86400"},
      {"note \"a\\qb\"", "unknown escape \\q"},
      {"net.register 5G", "the network type must be one of GSM, GPRS, EDGE"},
      {"net.register lte", "the network type must be one of"},
      {"net.register LTE \"\"", "the provider has 1 to 64 characters"},
      {"net.register LTE Net 3 roaming", "the roaming word must be one of Home"},
      {"sd.file /mmc2 big.iso 5000000000", "from 0 to 2147483647"},
      {"sd.file /mmc2x a.txt 1", "the folder must be /mmc2 or below it"},
      {"sd.file /mmc2/../etc a.txt 1", "the folder is a plain path"},
      {"sd.file /mmc2/ a.txt 1", "the folder is a plain path"},
      {"sd.file /mmc2 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 1",
       "the name has at most 61 bytes"},
      {"sd.file /mmc2 \"a\\\"b\" 1", "no double quote or backslash"},
      {"wifi.join 3c:22:fb:10:00:0a "
       "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"
       "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
       "at most 125 bytes"},
      {"+x status sim 1", "\"+x\" is not a delay"},
      {"+1", "a delay needs a step after it"},
      {"note \"open", "a quoted text is not closed"},
      {"await member", "usage: await"},
      {"await thing a b", "what to await must be one of member, item"},
      {"node dev/fb0 x", "must be absolute"},
      {"node /dev/../etc/x y", "must not contain \"..\""},
      {"battery 101", "0 to 100"},
      {"charger solar", "the supply must be one of ac, usb, none"},
      {"sim.state locked", "the SIM state must be one of"},
      {"net.signal 9", "0 to 5"},
  };
  for (const Case& c : cases) {
    sim::Scenario s;
    std::string error;
    // The bad line is always the third, after a good step and a comment, so the expected prefix is
    // "bad.scn:3: " for every row. The good step after it must not hide the error.
    std::string text = std::string("status power 2\n# fine so far\n") + c.line + "\nstatus sim 1\n";
    EXPECT_FALSE(sim::ParseScenario(text, "bad.scn", s, error)) << c.line;
    EXPECT_THAT(error, HasSubstr("bad.scn:3: ")) << c.line;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.line;
  }
}

TEST(ScenarioFormat, AHugeBadLineIsCutInTheMessageAndAFolderIsNoScenario) {
  sim::Scenario s;
  std::string error;
  // 3 << 20 is 3145728 characters in one word. The message must still name the line and show the
  // start of the word, yet stay under 1000 bytes.
  EXPECT_FALSE(
      sim::ParseScenario("note ok\n" + std::string(3 << 20, 'x') + "\n", "big.scn", s, error));
  EXPECT_THAT(error, HasSubstr("big.scn:2: unknown step \"xxx"));
  EXPECT_THAT(error, HasSubstr("[cut: "));
  EXPECT_LT(error.size(), 1000u);
  sim::Profile profile;
  EXPECT_FALSE(sim::ParseProfile("[" + std::string(3 << 20, 'x') + "]\n", "big", profile, error));
  EXPECT_THAT(error, HasSubstr("big:1: unknown section [xxx"));
  EXPECT_LT(error.size(), 1000u);

  // A folder path must be refused with its own message, not read as an empty file that parses
  // without error.
  EXPECT_FALSE(sim::LoadScenario(KVD_SCENARIO_DIR, s, error));
  EXPECT_THAT(error, HasSubstr("a folder, not a scenario file"));
  EXPECT_FALSE(sim::LoadProfile(KVD_PROFILE_DIR, profile, error));
  EXPECT_THAT(error, HasSubstr("a folder, not a profile file"));
}

TEST(ScenarioFormat, EveryShippedScenarioReads) {
  int count = 0;
  for (auto& entry : std::filesystem::directory_iterator(KVD_SCENARIO_DIR)) {
    // extension() includes the dot, so other files in the folder are skipped and not counted.
    if (entry.path().extension() != ".scn") continue;
    sim::Scenario s;
    std::string error;
    EXPECT_TRUE(sim::LoadScenario(entry.path().string(), s, error)) << error;
    // A file with nothing but comments would parse, so at least one step is required as well.
    EXPECT_FALSE(s.lines.empty()) << entry.path();
    ++count;
  }
  // Without a minimum, a wrong or emptied folder would let the test pass with nothing read.
  EXPECT_GE(count, 5);
}

TEST(ScenarioFormat, QuotedWordsComeBackUnchanged) {
  // Each word after the first holds something that would break if written bare: quotes and a
  // backslash, no characters at all, a line feed, and a leading # that would start a comment.
  const sim::Words words = {"note", "a \"b\" \\c", "", "line\nfeed", "#hash"};
  std::string line;
  // Every word is followed by a space, the last one too, so the trailing space must not produce a
  // sixth word.
  for (const auto& w : words) line += sim::QuoteWord(w) + " ";
  sim::Words back;
  std::string error;
  ASSERT_TRUE(sim::SplitWords(line, back, error));
  EXPECT_EQ(back, words);
}

TEST(ProfileFormat, ReadsSectionsAndRefusesBadLines) {
  sim::Profile p;
  std::string error;
  ASSERT_TRUE(sim::ParseProfile(
      "# x\nSSID1 = My Net\nempty =\n[web]\nweb_version=W1\n[store]\na=b=c\n", "p", p, error))
      << error;
  // Names before any section and names under [store] land in the same list, in file order. "a=b=c"
  // splits at the first "=", leaving "b=c" as the value, and "empty =" is kept with an empty
  // value.
  EXPECT_EQ(p.items, (std::vector<std::pair<std::string, std::string>>{
                         {"SSID1", "My Net"}, {"empty", ""}, {"a", "b=c"}}));
  EXPECT_EQ(p.members, (std::vector<std::pair<std::string, std::string>>{{"web_version", "W1"}}));
  ASSERT_TRUE(sim::ParseProfile("[model]\nwps_walk_seconds = 5\n", "p", p, error)) << error;
  // Model settings are stored as numbers, unlike the text pairs of the other two lists.
  EXPECT_EQ(p.settings, (std::vector<std::pair<std::string, int>>{{"wps_walk_seconds", 5}}));

  const std::pair<const char*, const char*> bad[] = {
      {"SSID1 My Net", "p:2: expected NAME = VALUE"},
      {"[wifi]", "p:2: unknown section [wifi]"},
      {"two words = x", "p:2: the name before \"=\" must be one word"},
      {"= x", "p:2: the name before"},
      {"[model]\nbogus = 1", "p:3: unknown model setting \"bogus\" (settings: battery_low_percent"},
      {"[model]\nsms_capacity = 0", "p:3: sms_capacity must be a number from 1 to 5000"},
      {"[model]\nwps_walk_seconds = soon", "p:3: wps_walk_seconds must be a number"},
  };
  for (auto& [line, message] : bad) {
    EXPECT_FALSE(sim::ParseProfile(std::string("ok = 1\n") + line + "\n", "p", p, error)) << line;
    EXPECT_THAT(error, HasSubstr(message)) << line;
  }
  EXPECT_TRUE(sim::LoadProfile(std::string(KVD_PROFILE_DIR) + "/default.profile", p, error))
      << error;
}

}  // namespace
