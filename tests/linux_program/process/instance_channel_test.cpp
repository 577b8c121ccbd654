#include "linux_program/process/instance_channel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace pressomat {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::writeFile;

// Waits until a request is there to take: the sender has connected and
// written before it returns, so this holds at once.
bool requestWaits(const InstanceChannelListener& listener) {
  pollfd waiting{listener.fd(), POLLIN, 0};
  return ::poll(&waiting, 1, 5000) == 1;
}

// Connects as a client and sends `text` as it is.
void sendRaw(const fs::path& socket, const std::string& text) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket.c_str());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

TEST(InstanceChannel, ARequestSentIsTakenByTheListener) {
  TempFolder temp;
  const fs::path socket = temp.path() / "pressomat.socket";
  InstanceChannelListener listener(socket);
  ASSERT_GE(listener.fd(), 0);
  struct stat info {};
  ASSERT_EQ(::stat(socket.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the user may connect";

  EXPECT_EQ(listener.takeCommand(), std::nullopt) << "nothing waits yet";
  ASSERT_TRUE(sendInstanceCommand(socket, InstanceCommand::show));
  ASSERT_TRUE(requestWaits(listener));
  EXPECT_EQ(listener.takeCommand(), InstanceCommand::show);
}

TEST(InstanceChannel, WhatIsNotAKnownRequestIsDropped) {
  TempFolder temp;
  const fs::path socket = temp.path() / "pressomat.socket";
  InstanceChannelListener listener(socket);
  ASSERT_GE(listener.fd(), 0);
  for (const std::string& text :
       std::vector<std::string>{"", "hide\n", std::string(4096, 'x'), "show"}) {
    SCOPED_TRACE(text.substr(0, 10));
    sendRaw(socket, text);
    ASSERT_TRUE(requestWaits(listener));
    EXPECT_EQ(listener.takeCommand(), std::nullopt);
  }
}

TEST(InstanceChannel, ACrashedRunsSocketIsReplacedAndTheListenerCleansUp) {
  TempFolder temp;
  const fs::path socket = temp.path() / "pressomat.socket";
  writeFile(socket, "left by a run that was killed");
  {
    InstanceChannelListener listener(socket);
    ASSERT_GE(listener.fd(), 0);
    EXPECT_TRUE(sendInstanceCommand(socket, InstanceCommand::show));
  }
  EXPECT_FALSE(fs::exists(socket));
  EXPECT_FALSE(sendInstanceCommand(socket, InstanceCommand::show)) << "no one listens";
}

TEST(InstanceChannel, APathTooLongForASocketGivesNoListenerAndNoSend) {
  TempFolder temp;
  const fs::path socket = temp.path() / std::string(200, 'l');
  InstanceChannelListener listener(socket);
  EXPECT_LT(listener.fd(), 0);
  EXPECT_EQ(listener.takeCommand(), std::nullopt);
  EXPECT_FALSE(sendInstanceCommand(socket, InstanceCommand::show));
}

TEST(InstanceChannel, AnInstanceThatTakesNoRequestsDoesNotHoldASendForever) {
  // The listener hangs: its queue fills, and the next sender gives up
  // rather than wait (without a limit this test would never end).
  TempFolder temp;
  const fs::path socket = temp.path() / "pressomat.socket";
  InstanceChannelListener listener(socket);
  ASSERT_GE(listener.fd(), 0);
  int sent = 0;
  while (sent < 64 && sendInstanceCommand(socket, InstanceCommand::show)) ++sent;
  EXPECT_LT(sent, 64) << "a send was refused once the queue was full";
  EXPECT_GT(sent, 0);
}

}  // namespace
}  // namespace pressomat
