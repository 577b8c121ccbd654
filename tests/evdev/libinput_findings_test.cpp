// What the start finds out about the compositor's libinput: from a made-up
// system in a folder (its /proc, package databases and quirks file), and
// the compositor itself from a real socket.
#include "desktop/evdev/libinput_findings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "desktop/evdev/virtual_mouse_name.h"
#include "tests/support/temp_folder.h"

namespace pressomat::evdev {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::writeFile;
using Time = LibinputFindings::Time;

constexpr pid_t kServer = 4242, kChild = 4250;
constexpr long long kBoot = 1'700'000'000;
constexpr const char* kLibrary = "/usr/lib/x86_64-linux-gnu/libinput.so.10.13.0";
constexpr const char* kQuirks = "/usr/share/libinput/90-pressomat-virtual-mouse.quirks";

// A system laid out under a folder as the start reads it.
class MadeUpSystem {
 public:
  fs::path at(const std::string& path) const {
    return root_.path() / fs::path(path).relative_path();
  }
  const fs::path& root() const { return root_.path(); }

  void boot() {
    writeFile(at("/proc/stat"), "cpu  1 2 3 4\nbtime " + std::to_string(kBoot) + "\n");
  }
  // A process that started `seconds` after boot, under a name with what
  // would trip a careless reader.
  void process(pid_t pid, long long seconds) {
    std::string stat = std::to_string(pid) + " (weston (x) 1 2) S 1";
    for (int field = 5; field <= 21; ++field) stat += " 0";
    stat += " " + std::to_string(seconds * sysconf(_SC_CLK_TCK)) + " 0 0\n";
    writeFile(at("/proc/" + std::to_string(pid) + "/stat"), stat);
    writeFile(at("/proc/" + std::to_string(pid) + "/maps"),
              "55d0c0000000-55d0c0001000 r--p 00000000 08:01 131 /usr/bin/weston\n"
              "55d0c1000000-55d0c1100000 rw-p 00000000 00:00 0 [heap]\n"
              "7f0000000000-7f0000001000 r--p 00000000 08:01 132 "
              "/usr/lib/x86_64-linux-gnu/libc.so.6\n");
  }
  // Puts the library in place and maps it into `pid`; `suffix` follows the
  // path, `inodeOffset` makes the mapped inode another file's.
  void loadLibinput(pid_t pid, const std::string& suffix = "", unsigned long long inodeOffset = 0) {
    writeFile(at(kLibrary), "ELF");
    struct stat info {};
    ASSERT_EQ(stat(at(kLibrary).c_str(), &info), 0);
    const fs::path maps = at("/proc/" + std::to_string(pid) + "/maps");
    writeFile(maps, test_support::readFile(maps) +
                        "7f1000000000-7f1000040000 r-xp 00010000 08:01 " +
                        std::to_string(info.st_ino + inodeOffset) + " " + kLibrary + suffix + "\n");
  }
  void child(pid_t parent, pid_t pid) {
    writeFile(
        at("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children"),
        std::to_string(pid) + " ");
  }
  void dpkg(const std::string& listed, const std::string& status) {
    writeFile(at("/var/lib/dpkg/info/libinput10:amd64.list"),
              "/.\n/usr\n/usr/share/doc/libinput10\n" + listed + "\n");
    writeFile(at("/var/lib/dpkg/info/libinput-bin.list"),
              "/usr/libexec/libinput/libinput-device-group\n");
    writeFile(at("/var/lib/dpkg/status"),
              "Package: libinput-bin\nStatus: install ok installed\nArchitecture: amd64\nVersion: "
              "1.22.1-1\n\n"
              "Package: libinput10\nStatus: install ok installed\nArchitecture: i386\nVersion: "
              "1.20.0-1\n\n"
              "Package: libinput10\nStatus: " +
                  status +
                  "\nPriority: optional\nArchitecture: amd64\nMulti-Arch: same\nVersion: 1.22.1-1\n"
                  "Description: input device management\n and event handling library\n");
  }
  void pacman(const std::string& version) {
    const std::string folder = "/var/lib/pacman/local/libinput-" + version + "/";
    writeFile(at(folder + "files"),
              "%FILES%\nusr/\nusr/lib/\nusr/lib/x86_64-linux-gnu/libinput.so.10.13.0\n");
    writeFile(at(folder + "desc"),
              "%NAME%\nlibinput\n\n%VERSION%\n" + version + "\n\n%ARCH%\nx86_64\n");
  }
  // Our quirks file, or one that names `device`.
  void quirks(const std::string& device = kVirtualMouseName) {
    writeFile(at(kQuirks), "[Pressomat! virtual mouse]\nMatchName=" + device +
                               "\nMatchUdevType=mouse\nModelBouncingKeys=1\n");
    // As a package leaves it: the modification time of its build.
    fs::last_write_time(at(kQuirks),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 3));
  }

 private:
  TempFolder root_{"pressomat-system-"};
};

TEST(LibinputFindings, TellWhatTheDesktopServerRunsAndSinceWhenOurQuirksAreThere) {
  struct Case {
    const char* name;
    std::function<void(MadeUpSystem&)> lay;
    std::optional<pid_t> server;
    bool runsLibinput;
    std::optional<LibinputVersion> version;
    std::optional<long long> startedAfterBoot;  // seconds
    bool quirks;
  } cases[] = {
      {"Debian",
       [](MadeUpSystem& s) {
         s.process(kServer, 250);
         s.loadLibinput(kServer);
         s.dpkg(kLibrary, "install ok installed");
         s.quirks();
       },
       kServer, true, LibinputVersion{1, 22, 1}, 250, true},
      {"a package that lists the library under /lib",
       [](MadeUpSystem& s) {
         s.process(kServer, 250);
         s.loadLibinput(kServer);
         s.dpkg("/lib/x86_64-linux-gnu/libinput.so.10.13.0", "install ok installed");
       },
       kServer, true, LibinputVersion{1, 22, 1}, 250, false},
      {"a package removed, its configuration kept",
       [](MadeUpSystem& s) {
         s.process(kServer, 250);
         s.loadLibinput(kServer);
         s.dpkg(kLibrary, "deinstall ok config-files");
       },
       kServer, true, std::nullopt, 250, false},
      {"Arch",
       [](MadeUpSystem& s) {
         s.process(kServer, 90);
         s.loadLibinput(kServer);
         s.pacman("1.29.2-1");
       },
       kServer, true, LibinputVersion{1, 29, 2}, 90, false},
      {"the library upgraded since the compositor loaded it",
       [](MadeUpSystem& s) {
         s.process(kServer, 250);
         s.loadLibinput(kServer, " (deleted)");
         s.dpkg(kLibrary, "install ok installed");
       },
       kServer, true, std::nullopt, 250, false},
      {"the loaded library is another file than the one installed",
       [](MadeUpSystem& s) {
         s.process(kServer, 250);
         s.loadLibinput(kServer, "", 1);
         s.dpkg(kLibrary, "install ok installed");
       },
       kServer, true, std::nullopt, 250, false},
      {"a wrapper keeps the socket, its child runs libinput",
       [](MadeUpSystem& s) {
         s.process(kServer, 20);
         s.process(kChild, 21);
         s.child(kServer, kChild);
         s.loadLibinput(kChild);
         s.dpkg(kLibrary, "install ok installed");
         s.quirks();
       },
       kServer, true, LibinputVersion{1, 22, 1}, 21, true},
      {"a server without libinput",
       [](MadeUpSystem& s) {
         s.process(kServer, 250);
         s.dpkg(kLibrary, "install ok installed");
         s.quirks();
       },
       kServer, false, std::nullopt, std::nullopt, true},
      {"no server found", [](MadeUpSystem& s) { s.quirks(); }, std::nullopt, false, std::nullopt,
       std::nullopt, true},
      {"a quirks file for another device",
       [](MadeUpSystem& s) {
         s.process(kServer, 250);
         s.loadLibinput(kServer);
         s.quirks("Some Other Mouse");
       },
       kServer, true, std::nullopt, 250, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadeUpSystem system;
    system.boot();
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(1);
    c.lay(system);
    const auto after = std::chrono::system_clock::now() + std::chrono::seconds(1);
    const LibinputFindings found = findLibinput(c.server, kQuirks, system.root());
    EXPECT_EQ(found.runsLibinput, c.runsLibinput);
    EXPECT_EQ(found.version, c.version);
    if (c.startedAfterBoot) {
      EXPECT_EQ(found.started, Time(std::chrono::seconds(kBoot + *c.startedAfterBoot)));
    } else {
      EXPECT_EQ(found.started, std::nullopt);
    }
    ASSERT_EQ(found.quirksSince.has_value(), c.quirks);
    if (c.quirks) {
      EXPECT_GT(*found.quirksSince, before) << "since it was put in place, not since its build";
      EXPECT_LT(*found.quirksSince, after);
    }
  }
}

// A Unix socket listening at `path` in this process, as a compositor's.
class Listening {
 public:
  explicit Listening(const fs::path& path) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    listening_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 listen(fd_, 4) == 0;
  }
  ~Listening() { close(fd_); }
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

TEST(LibinputFindings, TheDesktopServerIsTheProcessAtTheOtherEndOfItsSocket) {
  TempFolder runtime("pressomat-runtime-");
  const Listening compositor(runtime.path() / "wayland-7");
  ASSERT_TRUE(compositor.listening());
  int x[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, x), 0);
  const std::string dir = runtime.path().string();
  const std::string absolute = (runtime.path() / "wayland-7").string();

  EXPECT_EQ(desktopServer("wayland-7", dir.c_str(), -1), getpid());
  EXPECT_EQ(desktopServer(absolute.c_str(), nullptr, -1), getpid()) << "a path needs no folder";
  EXPECT_EQ(desktopServer(nullptr, dir.c_str(), x[0]), getpid()) << "no Wayland: the X server";
  EXPECT_EQ(desktopServer("", dir.c_str(), x[0]), getpid());
  EXPECT_EQ(desktopServer("wayland-8", dir.c_str(), x[0]), std::nullopt)
      << "a Wayland session's X server is XWayland, not the compositor";
  EXPECT_EQ(desktopServer("wayland-7", nullptr, -1), std::nullopt);
  EXPECT_EQ(desktopServer(nullptr, dir.c_str(), -1), std::nullopt);
  const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(peerProcess(folder), std::nullopt) << "not a socket";
  close(folder);
  close(x[0]);
  close(x[1]);
}

}  // namespace
}  // namespace pressomat::evdev
