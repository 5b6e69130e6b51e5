// tester-session: the login shell of a class account on a class server. sshd starts it for every request of the
// account (a terminal, a command, a subsystem such as sftp, the forced command): it ignores what it is asked
// and only ever starts tester's session in the class's folder, with an environment of its own making.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "session/session_environment.h"
#include "session/terminal_name.h"

namespace {

// The folder the class's tests, settings and journal are in, below the account's home.
constexpr const char* kClassFolder = "tests";

// tester beside this program (the build tree), else where the installation put it as seen from this program's
// folder (the package's /usr, any install prefix), else where this build installs it.
std::string TesterProgram() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string folder(self, static_cast<size_t>(length));
    folder.resize(folder.rfind('/') + 1);
    for (const char* name : {"tester", KIT_TESTER_FROM_LIBEXEC}) {
      std::string candidate = folder + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return KIT_INSTALLED_TESTER;
}

int Fail(const char* message) {
  std::fprintf(stderr, "tester-session: %s\n", message);
  return 1;
}

}  // namespace

int main() {
  const passwd* account = getpwuid(getuid());
  if (account == nullptr || account->pw_dir == nullptr || account->pw_dir[0] != '/') {
    return Fail("учётная запись класса без домашней папки");
  }
  if (getuid() == 0) return Fail("не запускается от имени root");
  const std::string folder = std::string(account->pw_dir) + "/" + kClassFolder;
  if (chdir(folder.c_str()) != 0) return Fail("нет папки класса");
  // The class account's group (and the teacher in it) reads what the session writes; nobody else does.
  umask(007);
  const std::string terminal = kit::SessionTerminal(getenv("TERM"), kit::SystemTerminfoHas);
  std::vector<std::string> environment = kit::SessionEnvironment({terminal, account->pw_name});
  std::vector<char*> env;
  env.reserve(environment.size() + 1);
  for (std::string& variable : environment) env.push_back(variable.data());
  env.push_back(nullptr);
  std::string program = TesterProgram();
  std::string server_option = "--class-server";
  char* argv[] = {program.data(), server_option.data(), nullptr};
  execve(program.c_str(), argv, env.data());
  return Fail("tester не запускается");
}
