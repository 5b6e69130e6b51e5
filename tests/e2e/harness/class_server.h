#pragma once
// A class server of one's own, as root: a private sshd on a free loopback port with its own host key and
// configuration, a class set up for it by tester-server against a scratch root, and the pupils' client key. The
// class server's tests and its benchmark use it; nothing of the machine's own sshd or /etc/ssh is touched.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/captured_run.h"
#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace kit::e2e {

/// The built programs the class server is made of.
struct ClassServerPrograms {
  std::string tester_server;  ///< the set-up script
  std::string session;        ///< the session program, the class account's login shell
};

/// Why a class server cannot be had here (not root, no openssh); nothing when it can.
std::optional<std::string> WhyNoClassServer();

/// The class kClassName set up and served; Stop() (or the destructor) takes it all away again.
class PrivateClassServer {
 public:
  /// The class's name.
  static constexpr const char* kClassName = "7a";

  /// Sets up the class with `tests` (file name to bytes) and starts sshd; throws std::runtime_error with the
  /// reason when a step fails (what was made is taken away first).
  PrivateClassServer(const ClassServerPrograms& programs, const std::map<std::string, std::string>& tests);
  ~PrivateClassServer();
  PrivateClassServer(const PrivateClassServer&) = delete;
  PrivateClassServer& operator=(const PrivateClassServer&) = delete;

  /// Stops sshd and runs tester-server remove --delete-folder; its run, for the caller to check.
  CapturedRun Stop();

  /// ssh's options for this server, the pupil's key and the known host key, `extra`, then the destination.
  std::vector<std::string> SshArgs(const std::vector<std::string>& extra, bool terminal) const;
  /// A pupil's session: ssh -tt in an 80x25 pseudo-terminal, `env` over the harness's environment.
  std::unique_ptr<PtySession> Connect(const std::vector<std::string>& extra = {},
                                      const std::vector<std::pair<std::string, std::string>>& env = {}) const;

  const std::filesystem::path& ClassFolder() const { return class_folder_; }  ///< the class's tests folder
  const std::filesystem::path& Scratch() const { return dir_.path(); }        ///< the scratch root
  const std::string& Account() const { return account_; }                     ///< the class account
  const std::string& Prefix() const { return prefix_; }  ///< what this run's accounts' names start with
  uid_t Uid() const { return uid_; }                     ///< its user id
  int Port() const { return port_; }                     ///< sshd's loopback port
  pid_t Sshd() const { return sshd_; }                   ///< sshd's process

  /// The scratch sshd fragments and class folders, each entry with its mode and owner.
  std::string Tree() const;
  /// What the tree was before setup.
  const std::string& TreeBefore() const { return tree_before_; }

 private:
  CapturedRun RunServerTool(const std::vector<std::string>& args) const;

  ClassServerPrograms programs_;
  TempDir dir_;
  std::string prefix_;
  std::string account_;
  uid_t uid_ = 0;
  int port_ = 0;
  std::filesystem::path class_folder_;
  std::string tree_before_;
  bool made_privsep_dir_ = false;
  bool stopped_ = false;
  pid_t sshd_ = 0;
};

/// A free TCP port on 127.0.0.1 (free when asked; a race with another program is left to the caller).
int FreeLoopbackPort();

/// A connection to the loopback `port` whose reads give up after three seconds; -1 when nothing accepts.
int ConnectLoopback(int port);

/// True when something accepts on the loopback `port` and sends at least one byte within a few seconds.
bool GreetsOn(int port);

}  // namespace kit::e2e
