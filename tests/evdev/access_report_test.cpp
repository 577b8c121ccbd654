// What the user is told when the evdev desktop lacks access, and the fix.
#include "desktop/evdev/access_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "desktop/evdev/uinput_rule.h"
#include "tests/support/temp_folder.h"

namespace pressomat::evdev {
namespace {

TEST(AccessReport, SaysWhatIsMissingAndTheFix) {
  const std::string ruleFix = std::string("Fix: echo '") + kUinputRule +
                              "' | sudo tee /etc/udev/rules.d/70-pressomat-uinput.rules";
  struct Case {
    const char* name;
    AccessReport report;
    std::vector<std::string> lines;  // whole lines the message holds
  } cases[] = {
      {"devices denied",
       {2, 0, ""},
       {"Cannot see your keys and mouse buttons: reading /dev/input needs the input "
        "group.",
        "Fix: sudo usermod -aG input \"$USER\" (then log out and in again)"}},
      {"no input devices at all",
       {0, 0, "", true},
       {"Cannot see your keys and mouse buttons: there is no /dev/input.",
        "Fix: sudo modprobe evdev"}},
      {"no uinput module",
       {0, ENOENT, ""},
       {"Cannot click: the kernel's uinput module is not loaded.",
        "Fix: sudo modprobe uinput"}},
      {"uinput for root only",
       {0, EACCES, ""},
       {"Cannot click: /dev/uinput is for root only."}},
      {"uinput failing otherwise",
       {0, EIO, ""},
       {"Cannot click: making a virtual mouse through /dev/uinput failed "
        "(Input/output error)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = accessMessage(c.report);
    for (const std::string& line : c.lines) {
      EXPECT_NE(("\n" + message).find("\n" + line + "\n"), std::string::npos) << message;
    }
  }
  const std::string rootOnly = accessMessage({0, EACCES, ""});
  EXPECT_NE(rootOnly.find("\n" + ruleFix), std::string::npos) << rootOnly;
  EXPECT_NE(rootOnly.find("&& sudo udevadm control --reload && sudo udevadm trigger "
                          "--name-match=uinput\n"),
            std::string::npos)
      << rootOnly;
}

TEST(AccessReport, NamesEveryProblemAndNothingWhenAllIsThere) {
  EXPECT_EQ(accessMessage({0, 0, ""}), "");
  const std::string both = accessMessage({1, EACCES, ""});
  EXPECT_NE(both.find("input group"), std::string::npos);
  EXPECT_NE(both.find("root only"), std::string::npos);
  EXPECT_NE(both.find(")\n\nCannot click"), std::string::npos) << "a blank line apart";
}

TEST(AccessReport, AnInstalledRuleIsNeverOfferedAgain) {
  AccessReport report{0, EACCES, "/usr/lib/udev/rules.d/70-pressomat-uinput.rules"};
  const std::string message = accessMessage(report);
  EXPECT_EQ(message.find("tee"), std::string::npos) << message;
  EXPECT_EQ(message.find(kUinputRule), std::string::npos) << message;
  EXPECT_NE(message.find("/dev/uinput is for root only, although "
                         "/usr/lib/udev/rules.d/70-pressomat-uinput.rules gives it"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("\nFix: sudo udevadm control --reload && sudo udevadm trigger "
                         "--name-match=uinput"),
            std::string::npos)
      << message;
  // Only the lack of access is answered by the rule: a missing module
  // still asks for the module.
  report.uinputError = ENOENT;
  EXPECT_NE(accessMessage(report).find("Fix: sudo modprobe uinput\n"), std::string::npos);
}

TEST(AccessReport, FindsTheRuleInTheFirstFolderThatHoldsIt) {
  const test_support::TempFolder root;
  const std::string admin = (root.path() / "etc").string();
  const std::string vendor = (root.path() / "usr").string();
  const std::string other = (root.path() / "other").string();
  EXPECT_EQ(findInstalledRule({admin, vendor}), "") << "no folder there at all";
  test_support::writeFile(root.path() / "other" / "70-pressomat-uinput.rules", "x");
  test_support::writeFile(root.path() / "usr" / "69-something-else.rules", "x");
  EXPECT_EQ(findInstalledRule({admin, vendor}), "") << "only elsewhere, or another rule";
  test_support::writeFile(root.path() / "usr" / "70-pressomat-uinput.rules", "x");
  EXPECT_EQ(findInstalledRule({admin, vendor}), vendor + "/70-pressomat-uinput.rules");
  test_support::writeFile(root.path() / "etc" / "70-pressomat-uinput.rules", "x");
  EXPECT_EQ(findInstalledRule({admin, vendor}), admin + "/70-pressomat-uinput.rules");
  // A folder by the rule's name is not the rule.
  std::filesystem::create_directories(root.path() / "dir" / "70-pressomat-uinput.rules");
  EXPECT_EQ(findInstalledRule({(root.path() / "dir").string(), other}),
            other + "/70-pressomat-uinput.rules");
}

TEST(AccessReport, LooksWhereUdevReadsRules) {
  const std::vector<std::string> folders = udevRuleFolders();
  for (const char* folder : {"/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/run/udev/rules.d"}) {
    EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end()) << folder;
  }
}

TEST(AccessReport, OffersTheRuleThatIsInstalled) {
  EXPECT_EQ(std::string(kUinputRule),
            "KERNEL==\"uinput\", SUBSYSTEM==\"misc\", TAG+=\"uaccess\", "
            "OPTIONS+=\"static_node=uinput\"");
}

}  // namespace
}  // namespace pressomat::evdev
