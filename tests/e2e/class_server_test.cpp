// A class server for real: tester-server sets up a class against a private sshd (its own port, host key and
// configuration), the pupils come in with the real ssh client, and every other way in the client offers is
// tried and refused. Needs root (the class account, sshd) and openssh; skipped with the reason otherwise.

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/cp866.h"
#include "harness/captured_run.h"
#include "harness/class_server.h"
#include "harness/spawn.h"
#include "support/sample_test.h"
#include "tester_screens.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSsh = "/usr/bin/ssh";

// The lines of the system's files that setup changes and remove must give back as they were, each after its
// file's name.
std::set<std::string> SystemAccounts() {
  std::set<std::string> lines;
  for (const char* file : {"/etc/passwd", "/etc/group", "/etc/shadow", "/etc/gshadow"}) {
    std::istringstream text(ReadWholeFile(file));
    for (std::string line; std::getline(text, line);) lines.insert(std::string(file) + ": " + line);
  }
  return lines;
}

// True when `line` (of SystemAccounts) is the entry of an account another run of these tests made or took away
// meanwhile: its name starts with that run's prefix ("kt", a process number, "-"), not with `own_prefix`.
bool IsAnotherRunsAccount(const std::string& line, const std::string& own_prefix) {
  static const std::regex kOtherRun(R"(^/etc/[a-z]+: kt[0-9]+-)");
  const size_t name = line.find(": ") + 2;
  return std::regex_search(line, kOtherRun) && line.compare(name, own_prefix.size(), own_prefix) != 0;
}

// The lines that differ between `before` and `after`, but for the accounts of other runs, which a checkout
// running its tests beside this one makes and takes away at any time.
std::vector<std::string> AccountChanges(const std::set<std::string>& before, const std::set<std::string>& after,
                                        const std::string& own_prefix) {
  std::vector<std::string> changed;
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(changed));
  std::erase_if(changed, [&](const std::string& line) { return IsAnotherRunsAccount(line, own_prefix); });
  return changed;
}

// The processes that run as `uid`, from /proc.
std::vector<pid_t> ProcessesOf(uid_t uid) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat info {};
    if (stat(entry.path().c_str(), &info) == 0 && info.st_uid == uid) found.push_back(std::stoi(name));
  }
  return found;
}

// A bounded wait for `done`, polled ten times a second.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds most = std::chrono::seconds(15)) {
  for (auto end = std::chrono::steady_clock::now() + most; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

// A private sshd, a class set up for it by tester-server, and the pupils' client key; shared by the tests.
class ClassServer : public testing::Test {
 public:
  static void SetUpTestSuite() {
    if (const std::optional<std::string> why = WhyNoClassServer()) {
      skip_reason_ = *why;
      return;
    }
    accounts_before_ = SystemAccounts();
    try {
      server_ = new PrivateClassServer({KIT_TESTER_SERVER_PATH, KIT_TESTER_SESSION_PATH},
                                       {{"capitals.tst", sample::CapitalsCp866(false)}});
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
      skip_reason_ = std::string("the class server could not be set up: ") + error.what();
    }
  }

  static void TearDownTestSuite() {
    if (server_ == nullptr) return;
    const CapturedRun removed = server_->Stop();
    // Setup then remove leaves the system as it was: the accounts, the sshd fragments, the class folders.
    EXPECT_TRUE(removed.exit && removed.exit->code == 0) << removed.err;
    const std::vector<std::string> changed = AccountChanges(accounts_before_, SystemAccounts(), server_->Prefix());
    std::string listed;
    for (const std::string& line : changed) listed += "\n  " + line;
    EXPECT_TRUE(changed.empty()) << "the account files changed between setup and remove:" << listed;
    EXPECT_EQ(server_->Tree(), server_->TreeBefore());
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!skip_reason_.empty()) GTEST_SKIP() << skip_reason_;
    ASSERT_NE(server_, nullptr);
  }

  /// The suite's class server.
  static const PrivateClassServer& Server() { return *server_; }
  /// ssh's options for the class server; `extra` before the destination.
  static std::vector<std::string> SshArgs(const std::vector<std::string>& extra, bool terminal) {
    return server_->SshArgs(extra, terminal);
  }
  /// A pupil's session: ssh -tt in an 80x25 pseudo-terminal.
  static std::unique_ptr<PtySession> Connect(const std::vector<std::string>& extra = {},
                                             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return server_->Connect(extra, env);
  }
  /// ssh without a terminal, `command` after the destination.
  static CapturedRun SshWithoutTerminal(const std::vector<std::string>& extra,
                                        const std::vector<std::string>& command) {
    LaunchOptions options;
    options.program = kSsh;
    options.args = SshArgs(extra, false);
    options.args.insert(options.args.end(), command.begin(), command.end());
    return RunWithoutTerminal(options, "/dev/null", Duration(15000));
  }
  /// The class folder setup made.
  static const fs::path& ClassFolder() { return server_->ClassFolder(); }
  /// The processes of the class account now.
  static std::vector<pid_t> SessionProcesses() { return ProcessesOf(server_->Uid()); }

 private:
  static inline PrivateClassServer* server_ = nullptr;
  static inline std::set<std::string> accounts_before_;
  static inline std::string skip_reason_;
};

// Types `name` a few letters at a time: the keyboard holds 15 keys ahead, as the PC did.
testing::AssertionResult TypeName(PtySession& pupil, std::string_view name) {
  pupil.Send(name);
  return pupil.WaitForText(name);
}

// From the title screen through the name window to the first question.
testing::AssertionResult ReachTheFirstQuestion(PtySession& pupil, std::string_view name) {
  if (auto chosen = NameAndChoose(pupil, name, "Столицы Европы"); !chosen) return chosen;
  return pupil.WaitForText("Вопрос N1.");
}

TEST_F(ClassServer, AWholeSessionOverSshGivesTheScoreTheResultFileAndTheJournalRow) {
  std::unique_ptr<PtySession> pupil = Connect();
  ASSERT_TRUE(ReachTheFirstQuestion(*pupil, "Петров")) << pupil->Dump();
  pupil->Send(key::kDown);
  pupil->Send(key::kEnter);
  ASSERT_TRUE(pupil->WaitForText("Вопрос N2.")) << pupil->Dump();
  pupil->Send("Рим");
  pupil->Send(key::kEnter);
  ASSERT_TRUE(pupil->WaitForText("Ваш итоговый балл: 5")) << pupil->Dump();
  pupil->Send(key::Alt("x"));
  ASSERT_TRUE(pupil->WaitForText(kExitQuestion)) << pupil->Dump();
  pupil->Send("l");
  ASSERT_TRUE(pupil->WaitForExitCode(0)) << pupil->Dump();

  // The pupil's own result file, and the row in the class's journal, both in the class folder.
  EXPECT_EQ(ReadWholeFile(ClassFolder() / "rezult - Петров.txt"), Utf8ToCp866("Ваш итоговый балл=5") + "\r\n");
  const std::string journal = ReadWholeFile(ClassFolder() / "journal.csv");
  EXPECT_NE(journal.find(";Петров;"), std::string::npos) << journal;
  EXPECT_NE(journal.find("capitals.tst"), std::string::npos) << journal;
}

// Whatever the client asks for instead of a terminal ends in the session, which needs a terminal: nothing of
// the class folder comes out, and no command runs.
TEST_F(ClassServer, CommandsSftpAndScpReachNothing) {
  const std::string marker = "Какой город";
  const CapturedRun cat = SshWithoutTerminal({}, {"cat", "capitals.tst", ";", "echo", "RAN"});
  ASSERT_TRUE(cat.exit);
  EXPECT_NE(cat.exit->code, 0);
  EXPECT_EQ(cat.out.find("RAN"), std::string::npos) << cat.out;
  EXPECT_EQ(cat.out.find(Utf8ToCp866(marker)), std::string::npos);

  const CapturedRun sftp = SshWithoutTerminal({"-s"}, {"sftp"});
  ASSERT_TRUE(sftp.exit);
  EXPECT_EQ(sftp.out.find(Utf8ToCp866(marker)), std::string::npos);

  TempDir copies;
  const PrivateClassServer& w = Server();
  LaunchOptions scp;
  scp.program = "/usr/bin/scp";
  scp.args = {"-F",
              "/dev/null",
              "-P",
              std::to_string(w.Port()),
              "-i",
              (w.Scratch() / "pupil_key").string(),
              "-o",
              "BatchMode=yes",
              "-o",
              "UserKnownHostsFile=" + (w.Scratch() / "known_hosts").string(),
              "-o",
              "StrictHostKeyChecking=yes",
              w.Account() + "@127.0.0.1:tests/capitals.tst",
              (copies.path() / "got.tst").string()};
  for (const bool legacy : {false, true}) {
    if (legacy) scp.args.insert(scp.args.begin(), "-O");
    const CapturedRun copied = RunWithoutTerminal(scp, "/dev/null", Duration(15000));
    ASSERT_TRUE(copied.exit);
    EXPECT_NE(copied.exit->code, 0) << (legacy ? "scp -O" : "scp");
    EXPECT_FALSE(fs::exists(copies.path() / "got.tst") && fs::file_size(copies.path() / "got.tst") > 0);
  }
}

TEST_F(ClassServer, ForwardingOfEveryKindIsRefused) {
  const PrivateClassServer& w = Server();
  // A remote forward asked for and refused ends the client at once.
  const CapturedRun remote = SshWithoutTerminal({"-N", "-o", "ExitOnForwardFailure=yes", "-R",
                                                 "127.0.0.1:" + std::to_string(FreeLoopbackPort()) + ":127.0.0.1:22"},
                                                {});
  ASSERT_TRUE(remote.exit) << "ssh -R kept running";
  EXPECT_NE(remote.exit->code, 0);

  // A local and a dynamic (SOCKS) forward to sshd's own port: the channel is refused, so nothing greets.
  const auto listening = [](int port) {
    return WaitUntil([port] {
      const int probe = ConnectLoopback(port);
      if (probe >= 0) close(probe);
      return probe >= 0;
    });
  };
  const auto start_client = [&](const std::vector<std::string>& forward) {
    LaunchOptions options;
    options.program = kSsh;
    options.args = SshArgs(forward, false);
    return detail::Spawn(options,
                         {open("/dev/null", O_RDONLY), open("/dev/null", O_WRONLY), open("/dev/null", O_WRONLY), ""});
  };
  const int local = FreeLoopbackPort();
  const pid_t local_client =
      start_client({"-N", "-L", "127.0.0.1:" + std::to_string(local) + ":127.0.0.1:" + std::to_string(w.Port())});
  if (listening(local)) {
    EXPECT_FALSE(GreetsOn(local)) << "a local forward reached sshd through the class account";
  }
  detail::KillAndReap(local_client);

  const int socks = FreeLoopbackPort();
  const pid_t socks_client = start_client({"-N", "-D", "127.0.0.1:" + std::to_string(socks)});
  if (listening(socks)) {
    const int fd = ConnectLoopback(socks);
    ASSERT_GE(fd, 0);
    // SOCKS 5: no authentication, then CONNECT 127.0.0.1:sshd's port.
    const unsigned char hello[] = {5, 1, 0};
    ASSERT_EQ(send(fd, hello, sizeof hello, 0), static_cast<ssize_t>(sizeof hello));
    unsigned char chosen[2] = {};
    ASSERT_EQ(recv(fd, chosen, sizeof chosen, MSG_WAITALL), 2);
    const auto port = static_cast<uint16_t>(w.Port());
    const unsigned char request[] = {
        5, 1, 0, 1, 127, 0, 0, 1, static_cast<unsigned char>(port >> 8), static_cast<unsigned char>(port & 0xFF)};
    ASSERT_EQ(send(fd, request, sizeof request, 0), static_cast<ssize_t>(sizeof request));
    unsigned char reply[10] = {};
    const ssize_t got = recv(fd, reply, sizeof reply, MSG_WAITALL);
    EXPECT_FALSE(got >= 2 && reply[1] == 0) << "a SOCKS forward was granted to the class account";
    close(fd);
  }
  detail::KillAndReap(socks_client);
}

// The session's environment is its own: a variable the client sends and the server accepts never reaches
// tester, and a TERM with odd contents is replaced by a plain one.
TEST_F(ClassServer, SentVariablesAndAHostileTermNeverReachTheSession) {
  for (const std::string term : {"xterm\x1b]2;owned\x07", "../../../../tmp/evil", "-oProxyCommand=x"}) {
    std::unique_ptr<PtySession> pupil =
        Connect({"-o", "SendEnv=LD_PRELOAD KIT_PROBE", "-o", "SetEnv=KIT_SET=1"},
                {{"LD_PRELOAD", "/nonexistent/kit.so"}, {"KIT_PROBE", "sent"}, {"TERM", term}});
    ScreenSnapshot title;
    ASSERT_TRUE(WaitForTitleScreen(*pupil, title)) << pupil->Dump();
    bool looked = false;
    for (const pid_t pid : SessionProcesses()) {
      const std::string environment = ReadWholeFile("/proc/" + std::to_string(pid) + "/environ");
      if (environment.find("LANG=C.UTF-8") == std::string::npos) continue;  // sshd's own process
      looked = true;
      EXPECT_EQ(environment.find("LD_PRELOAD"), std::string::npos);
      EXPECT_EQ(environment.find("KIT_PROBE"), std::string::npos);
      EXPECT_EQ(environment.find("KIT_SET"), std::string::npos);
      EXPECT_NE(environment.find(std::string("TERM=xterm-256color") + '\0'), std::string::npos);
    }
    EXPECT_TRUE(looked) << "no session process found";
    pupil->Send(key::Alt("x"));
    ASSERT_TRUE(pupil->WaitForText(kExitQuestion)) << pupil->Dump();
    pupil->Send("l");
    ASSERT_TRUE(pupil->WaitForExitCode(0)) << pupil->Dump();
  }
}

TEST_F(ClassServer, AnExecRequestWithACommandGetsTheSessionInstead) {
  std::unique_ptr<PtySession> pupil = Connect({}, {});
  ScreenSnapshot title;
  ASSERT_TRUE(WaitForTitleScreen(*pupil, title)) << pupil->Dump();
  pupil->Send(key::Alt("x"));
  pupil->Send("l");
  ASSERT_TRUE(pupil->WaitForExitCode(0));

  LaunchOptions options;
  options.program = kSsh;
  options.args = SshArgs({}, true);
  options.args.insert(options.args.end(), {"/bin/sh", "-c", "'echo RAN; sleep 5'"});
  PtySession command(options);
  ASSERT_TRUE(WaitForTitleScreen(command, title)) << command.Dump();
  EXPECT_FALSE(command.WaitForText("RAN", Duration(500)));
}

// `count` pupils at once, each over a connection of their own, step by step side by side: every one gets the
// score, a result file of their own and a row of their own in the one journal.
void WholeClassAtOnce(int count) {
  std::vector<std::unique_ptr<PtySession>> pupils;
  std::vector<std::string> names;
  const fs::path& folder = ClassServer::ClassFolder();
  const std::string journal_before = ReadWholeFile(folder / "journal.csv");
  for (int i = 0; i < count; ++i) {
    // Names take letters only (tidied as tester does: a capital, then small): two letters number the pupil, a
    // word tells the class apart.
    const std::vector<std::string> first = {"А", "Б", "В"};
    const std::vector<std::string> second = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "к"};
    names.push_back("Ученик " + first[static_cast<size_t>(i / 10)] + second[static_cast<size_t>(i % 10)] +
                    (count == 2 ? " Двое" : " Класс"));
    pupils.push_back(ClassServer::Connect());
  }
  const auto each = [&](const std::function<testing::AssertionResult(PtySession&, const std::string&)>& step) {
    for (size_t i = 0; i < pupils.size(); ++i) {
      testing::AssertionResult done = step(*pupils[i], names[i]);
      if (!done) return done << "\n(" << names[i] << ")\n" << pupils[i]->Dump();
    }
    return testing::AssertionSuccess();
  };
  ASSERT_TRUE(each([](PtySession& p, const std::string&) {
    ScreenSnapshot title;
    return WaitForTitleScreen(p, title);
  }));
  ASSERT_TRUE(each([](PtySession& p, const std::string&) {
    p.Send(key::kEnter);
    return p.WaitForText("Фамилия и имя");
  }));
  ASSERT_TRUE(each([](PtySession& p, const std::string& name) {
    if (auto typed = TypeName(p, name); !typed) return typed;
    p.Send(key::kEnter);
    return p.WaitForText("Столицы Европы");
  }));
  ASSERT_TRUE(each([](PtySession& p, const std::string&) {
    p.Send(key::kEnter);
    return p.WaitForText("Вопрос N1.");
  }));
  ASSERT_TRUE(each([](PtySession& p, const std::string&) {
    p.Send(key::kDown);
    p.Send(key::kEnter);
    return p.WaitForText("Вопрос N2.");
  }));
  ASSERT_TRUE(each([](PtySession& p, const std::string&) {
    p.Send("Рим");
    p.Send(key::kEnter);
    return p.WaitForText("Ваш итоговый балл: 5");
  }));
  ASSERT_TRUE(each([](PtySession& p, const std::string&) {
    p.Send(key::Alt("x"));
    if (auto asked = p.WaitForText(kExitQuestion); !asked) return asked;
    p.Send("l");
    return p.WaitForExitCode(0);
  }));
  const std::string journal = ReadWholeFile(folder / "journal.csv");
  EXPECT_EQ(journal.substr(0, journal_before.size()), journal_before) << "a row written before was changed";
  const std::string added = journal.substr(journal_before.size());
  // One row each (a first write brings the heading too).
  size_t rows = 0;
  for (size_t at = added.find("capitals.tst"); at != std::string::npos; at = added.find("capitals.tst", at + 1)) ++rows;
  EXPECT_EQ(rows, static_cast<size_t>(count)) << added;
  for (const std::string& name : names) {
    EXPECT_NE(added.find(";" + name + ";"), std::string::npos) << name << " has no row";
    EXPECT_EQ(ReadWholeFile(folder / ("rezult - " + name + ".txt")), Utf8ToCp866("Ваш итоговый балл=5") + "\r\n");
  }
}

TEST_F(ClassServer, TwoPupilsAtOnceKeepOneJournal) { WholeClassAtOnce(2); }

TEST_F(ClassServer, ThirtyPupilsAtOnceLoseNothing) { WholeClassAtOnce(30); }

// The client killed in the middle of a test: the session ends, and the attempt goes on from a new connection
// with the answer already given.
TEST_F(ClassServer, AClientKilledMidTestEndsTheSessionAndTheAttemptResumes) {
  std::unique_ptr<PtySession> pupil = Connect();
  ASSERT_TRUE(ReachTheFirstQuestion(*pupil, "Сидоров")) << pupil->Dump();
  pupil->Send(key::kDown);
  pupil->Send(key::kEnter);
  ASSERT_TRUE(pupil->WaitForText("Вопрос N2.")) << pupil->Dump();
  kill(pupil->pid(), SIGKILL);
  ASSERT_TRUE(WaitUntil([] { return SessionProcesses().empty(); })) << "the session outlived its connection";
  pupil.reset();

  std::unique_ptr<PtySession> again = Connect();
  ASSERT_TRUE(NameAndChoose(*again, "Сидоров", "Столицы Европы")) << again->Dump();
  ASSERT_TRUE(again->WaitForText("Прерванная попытка продолжается: ответов уже 1")) << again->Dump();
  again->Send(key::kEnter);
  ASSERT_TRUE(again->WaitForText("Вопрос N2.")) << again->Dump();
  again->Send("Рим");
  again->Send(key::kEnter);
  // The first answer's 2 points were kept across the connections.
  ASSERT_TRUE(again->WaitForText("Ваш итоговый балл: 5")) << again->Dump();
  again->Send(key::Alt("x"));
  again->Send("l");
  ASSERT_TRUE(again->WaitForExitCode(0)) << again->Dump();
}

}  // namespace
}  // namespace kit::e2e
