#include "harness/class_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "harness/spawn.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSshd = "/usr/sbin/sshd";
constexpr const char* kSsh = "/usr/bin/ssh";

std::string TreeListing(const fs::path& root) {
  std::string listing;
  if (!fs::exists(root)) return listing;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat info {};
    lstat(entry.path().c_str(), &info);
    listing += entry.path().string() + " " + std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + "\n";
  }
  return listing;
}

void Require(bool done, const std::string& what) {
  if (!done) throw std::runtime_error(what);
}

bool RunsWell(const std::string& program, const std::vector<std::string>& args) {
  LaunchOptions options;
  options.program = program;
  options.args = args;
  const CapturedRun run = RunWithoutTerminal(options);
  return run.exit && run.exit->code == 0;
}

}  // namespace

std::optional<std::string> WhyNoClassServer() {
  if (geteuid() != 0) return "needs root: a class account and sshd";
  if (access(kSshd, X_OK) != 0 || access(kSsh, X_OK) != 0) {
    return "needs openssh-server and openssh-client (tools/bootstrap)";
  }
  return std::nullopt;
}

int FreeLoopbackPort() {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(socket_fd);
  return ntohs(address.sin_port);
}

int ConnectLoopback(int port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  timeval wait{3, 0};
  setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return socket_fd;
  close(socket_fd);
  return -1;
}

bool GreetsOn(int port) {
  const int socket_fd = ConnectLoopback(port);
  if (socket_fd < 0) return false;
  char byte = 0;
  const bool greeted = recv(socket_fd, &byte, 1, 0) == 1;
  close(socket_fd);
  return greeted;
}

PrivateClassServer::PrivateClassServer(const ClassServerPrograms& programs,
                                       const std::map<std::string, std::string>& tests)
    : programs_(programs) {
  // The class account walks down to its folder and to the built session program: the scratch root is open.
  chmod(dir_.path().c_str(), 0755);
  prefix_ = "kt" + std::to_string(getpid() % 100000) + "-";
  account_ = prefix_ + kClassName;
  port_ = FreeLoopbackPort();
  const fs::path& d = dir_.path();
  fs::create_directory(d / "sshd_config.d");
  fs::create_directory(d / "tests");
  for (const auto& [name, bytes] : tests) dir_.WriteFile("tests/" + name, bytes);
  Require(RunsWell("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", (d / "host_key").string()}) &&
              RunsWell("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", (d / "pupil_key").string()}),
          "ssh-keygen failed");
  dir_.WriteFile("known_hosts", "[127.0.0.1]:" + std::to_string(port_) + " " + ReadWholeFile(d / "host_key.pub"));
  // A server as permissive as a careless one: it takes any variable a client sends.
  dir_.WriteFile("sshd_config", "Port " + std::to_string(port_) + "\nListenAddress 127.0.0.1\nHostKey " +
                                    (d / "host_key").string() + "\nPidFile " + (d / "sshd.pid").string() +
                                    "\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                    "AcceptEnv *\nPermitRootLogin no\nMaxStartups 200\nAllowUsers " +
                                    account_ +
                                    "\nSubsystem sftp /usr/lib/openssh/sftp-server\nLogLevel ERROR\nInclude " +
                                    (d / "sshd_config.d").string() + "/*.conf\n");
  if (!fs::exists("/run/sshd")) {
    fs::create_directory("/run/sshd");
    made_privsep_dir_ = true;
  }
  tree_before_ = Tree();
  const CapturedRun setup =
      RunServerTool({"setup", kClassName, (d / "tests").string(), "--key", (d / "pupil_key.pub").string()});
  if (!setup.exit || setup.exit->code != 0) {
    Stop();
    throw std::runtime_error("tester-server setup failed: " + setup.err);
  }
  class_folder_ = d / "classes" / kClassName / "tests";
  const passwd* entry = getpwnam(account_.c_str());
  uid_ = entry != nullptr ? entry->pw_uid : 0;
  LaunchOptions sshd;
  sshd.program = kSshd;
  sshd.args = {"-D", "-e", "-f", (d / "sshd_config").string()};
  sshd_ = detail::Spawn(sshd, {open("/dev/null", O_RDONLY), 2, 2, ""});
  for (int tries = 0; tries < 150 && !GreetsOn(port_); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (entry == nullptr || !GreetsOn(port_)) {
    Stop();
    throw std::runtime_error(entry == nullptr ? "setup made no account" : "sshd did not start");
  }
}

PrivateClassServer::~PrivateClassServer() { Stop(); }

CapturedRun PrivateClassServer::Stop() {
  if (stopped_) return {};
  stopped_ = true;
  if (sshd_ > 0) detail::KillAndReap(sshd_);
  CapturedRun removed = RunServerTool({"remove", kClassName, "--delete-folder"});
  if (made_privsep_dir_) fs::remove("/run/sshd");
  return removed;
}

std::string PrivateClassServer::Tree() const {
  return TreeListing(dir_.path() / "sshd_config.d") + TreeListing(dir_.path() / "classes");
}

std::vector<std::string> PrivateClassServer::SshArgs(const std::vector<std::string>& extra, bool terminal) const {
  const fs::path& d = dir_.path();
  std::vector<std::string> args = {"-F", "/dev/null",
                                   "-p", std::to_string(port_),
                                   "-i", (d / "pupil_key").string(),
                                   "-o", "IdentitiesOnly=yes",
                                   "-o", "BatchMode=yes",
                                   "-o", "UserKnownHostsFile=" + (d / "known_hosts").string(),
                                   "-o", "GlobalKnownHostsFile=/dev/null",
                                   "-o", "StrictHostKeyChecking=yes"};
  if (terminal) args.push_back("-tt");
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(account_ + "@127.0.0.1");
  return args;
}

std::unique_ptr<PtySession> PrivateClassServer::Connect(
    const std::vector<std::string>& extra, const std::vector<std::pair<std::string, std::string>>& env) const {
  LaunchOptions options;
  options.program = kSsh;
  options.args = SshArgs(extra, true);
  options.env = env;
  return std::make_unique<PtySession>(options);
}

CapturedRun PrivateClassServer::RunServerTool(const std::vector<std::string>& args) const {
  const fs::path& d = dir_.path();
  LaunchOptions options;
  options.program = programs_.tester_server;
  options.args = args;
  options.env = {{"TESTER_SERVER_SSHD_DIR", (d / "sshd_config.d").string()},
                 {"TESTER_SERVER_SSHD_CONFIG", (d / "sshd_config").string()},
                 {"TESTER_SERVER_ROOT", (d / "classes").string()},
                 {"TESTER_SERVER_PREFIX", prefix_},
                 {"TESTER_SERVER_SESSION", programs_.session}};
  return RunWithoutTerminal(options, "/dev/null", Duration(30000));
}

}  // namespace kit::e2e
