#include "settings/ini_document.h"

#include <gtest/gtest.h>

namespace pressomat {
namespace {

TEST(IniDocument, ReadsTheFirstKeyOfTheFirstMatchingSection) {
  const IniDocument doc = IniDocument::parse(
      "; comment\n"
      "Orphan=1\n"
      "[Other]\nDelay=5\n"
      "[Settings]\r\n  Delay = 100 \r\nDelay=200\nEmpty=\n"
      "[settings]\nOption=2\nDelay=300\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"Settings", "Delay", "100"},   // blanks and CR around it are not part of it
      {"SETTINGS", "delay", "100"},   // names compare without case
      {"Settings", "Option", "2"},    // a second section of the same name counts too
      {"Settings", "Empty", ""},
      {"Other", "Delay", "5"},
      {"Settings", "Orphan", std::nullopt},  // a key before any section is in none
      {"Missing", "Delay", std::nullopt},
      {"Settings", "Missing", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(doc.get(c.section, c.key), c.expected);
  }
}

TEST(IniDocument, GarbledLinesReadAsNothingAndAreDroppedOnRewrite) {
  const std::string hugeLine = "Delay=" + std::string(IniDocument::kMaxLineLength, '7');
  struct Case {
    const char* what;
    std::string line;
  } cases[] = {
      {"binary junk", std::string("De\0lay=9", 8)},
      {"control bytes", "Delay=\x01" "9"},
      {"overlong line", hugeLine},
      {"stray text", "just words"},
      {"broken header", "[Settings"},
      {"empty key", "=9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IniDocument doc = IniDocument::parse("[Settings]\n" + c.line + "\nOption=1\n");
    EXPECT_EQ(doc.get("Settings", "Delay"), std::nullopt);
    EXPECT_EQ(doc.get("Settings", "Option"), "1") << "lines after it still read";
    EXPECT_EQ(doc.render(), "[Settings]\nOption=1\n");
  }
}

TEST(IniDocument, SetReplacesInPlaceAndKeepsEverythingElse) {
  IniDocument doc = IniDocument::parse(
      "# mine\n[Other]\nKeep=yes\n\n[Settings]\nDelay=5\nOption=1\n\n[Last]\nX=1\n");
  ASSERT_TRUE(doc.set("Settings", "Delay", "1000"));
  ASSERT_TRUE(doc.set("Settings", "LeftButton", "1"));
  EXPECT_EQ(doc.render(),
            "# mine\n[Other]\nKeep=yes\n\n[Settings]\nDelay=1000\nOption=1\nLeftButton=1\n\n"
            "[Last]\nX=1\n");
}

TEST(IniDocument, SetCreatesTheSectionAndDropsLaterDuplicates) {
  IniDocument doc = IniDocument::parse("Orphan=1\n");
  ASSERT_TRUE(doc.set("Settings", "Delay", "1"));
  EXPECT_EQ(doc.render(), "Orphan=1\n\n[Settings]\nDelay=1\n");

  IniDocument dup = IniDocument::parse("[Settings]\nDelay=1\nDelay=2\n[settings]\ndelay=3\n");
  ASSERT_TRUE(dup.set("Settings", "Delay", "9"));
  EXPECT_EQ(dup.render(), "[Settings]\nDelay=9\n[settings]\n");
}

TEST(IniDocument, AFileFullOfDuplicatesIsCleanedInOnePass) {
  // What a broken tool could leave behind: a megabyte of repeats, other
  // keys between them. Dropping them one by one took minutes.
  std::string text = "[Settings]\n";
  for (int i = 0; text.size() < (1u << 20); ++i) {
    text += "Delay=" + std::to_string(i) + "\n";
    if (i % 1000 == 0) text += "Keep" + std::to_string(i) + "=x\n";
  }
  IniDocument doc = IniDocument::parse(text);
  ASSERT_TRUE(doc.set("Settings", "Delay", "5"));
  const std::string out = doc.render();
  EXPECT_EQ(out.find("Delay="), out.rfind("Delay=")) << "one Delay left";
  EXPECT_EQ(doc.get("Settings", "Delay"), "5");
  EXPECT_EQ(doc.get("Settings", "Keep0"), "x");
  EXPECT_EQ(doc.get("Settings", "Keep50000"), "x");
  EXPECT_LT(out.size(), 5000u);
}

TEST(IniDocument, RefusesTextThatWouldNotReadBackTheSame) {
  IniDocument doc;
  EXPECT_FALSE(doc.set("Settings", "Delay", "1\n[Evil]"));
  EXPECT_FALSE(doc.set("Settings", "Delay", " 1"));
  EXPECT_FALSE(doc.set("Settings", "De=lay", "1"));
  EXPECT_FALSE(doc.set("Set]tings", "Delay", "1"));
  EXPECT_FALSE(doc.set("Settings", "", "1"));
  EXPECT_EQ(doc.render(), "") << "a refused set changes nothing";
}

TEST(IniDocument, RenderedTextParsesBackToTheSameValues) {
  IniDocument doc;
  const std::pair<const char*, const char*> values[] = {
      {"LeftButton", "1"}, {"Delay", "32000"}, {"Option", "-1"}, {"Note", "a=b; c"}};
  for (const auto& [key, value] : values) ASSERT_TRUE(doc.set("Settings", key, value));
  const IniDocument again = IniDocument::parse(doc.render());
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    EXPECT_EQ(again.get("Settings", key), value);
  }
}

}  // namespace
}  // namespace pressomat
