// What the user is told when the evdev desktop lacks access, and the fix.
#include "desktop/evdev/access_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "desktop/evdev/uinput_rule.h"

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
       {2, 0},
       {"Pressomat! cannot see your keys and mouse buttons: reading /dev/input needs the input "
        "group.",
        "Fix: sudo usermod -aG input \"$USER\" (then log out and in again)"}},
      {"no input devices at all",
       {0, 0, true},
       {"Pressomat! cannot see your keys and mouse buttons: there is no /dev/input.",
        "Fix: sudo modprobe evdev"}},
      {"no uinput module",
       {0, ENOENT},
       {"Pressomat! cannot click: the kernel's uinput module is not loaded.",
        "Fix: sudo modprobe uinput"}},
      {"uinput for root only",
       {0, EACCES},
       {"Pressomat! cannot click: /dev/uinput is for root only."}},
      {"uinput failing otherwise",
       {0, EIO},
       {"Pressomat! cannot click: making a virtual mouse through /dev/uinput failed "
        "(Input/output error)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = accessMessage(c.report);
    for (const std::string& line : c.lines) {
      EXPECT_NE(("\n" + message).find("\n" + line + "\n"), std::string::npos) << message;
    }
  }
  const std::string rootOnly = accessMessage({0, EACCES});
  EXPECT_NE(rootOnly.find("\n" + ruleFix), std::string::npos) << rootOnly;
  EXPECT_NE(rootOnly.find("&& sudo udevadm control --reload && sudo udevadm trigger "
                          "--name-match=uinput\n"),
            std::string::npos)
      << rootOnly;
}

TEST(AccessReport, NamesEveryProblemAndNothingWhenAllIsThere) {
  EXPECT_EQ(accessMessage({0, 0}), "");
  const std::string both = accessMessage({1, EACCES});
  EXPECT_NE(both.find("input group"), std::string::npos);
  EXPECT_NE(both.find("root only"), std::string::npos);
  EXPECT_NE(both.find(")\n\nPressomat! cannot click"), std::string::npos) << "a blank line apart";
}

TEST(AccessReport, OffersTheRuleThatIsInstalled) {
  EXPECT_EQ(std::string(kUinputRule),
            "KERNEL==\"uinput\", SUBSYSTEM==\"misc\", TAG+=\"uaccess\", "
            "OPTIONS+=\"static_node=uinput\"");
}

}  // namespace
}  // namespace pressomat::evdev
