#include "harness/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "harness/spawn.h"
#include "harness/utf8_pty.h"
#include "harness/vterm_screen.h"

namespace kit::e2e {

namespace {

using Clock = std::chrono::steady_clock;

Duration Left(Clock::time_point deadline) {
  return std::max(Duration{0}, std::chrono::duration_cast<Duration>(deadline - Clock::now()));
}

}  // namespace

// libvterm's terminal, and the properties it reports that its screen does not keep for us.
struct PtySession::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  int master = -1;  // where the terminal's own answers (cursor reports and the like) go back to
  bool alt_screen = false;
  bool cursor_visible = true;
  std::string title;
  std::vector<std::string> property_changes;
  VTermScreenCallbacks callbacks{};

  Emulator(int columns, int rows, int master_fd) : master(master_fd) {
    callbacks.settermprop = &Emulator::SetProperty;
    callbacks.bell = &Emulator::Bell;
    vt = NewEmulatedTerminal(columns, rows, &callbacks, this);
    // The terminal's answers go back from the first one on: nothing is asked before the program starts.
    vterm_output_set_callback(vt, &Emulator::Answer, this);
    screen = vterm_obtain_screen(vt);
    state = vterm_obtain_state(vt);
  }
  ~Emulator() { vterm_free(vt); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  static void Answer(const char* bytes, size_t length, void* user) {
    const int fd = static_cast<Emulator*>(user)->master;
    while (length > 0) {
      const ssize_t done = write(fd, bytes, length);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return;
      bytes += done;
      length -= static_cast<size_t>(done);
    }
  }

  static int SetProperty(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean != 0;
    self->RecordProperty(prop, *value);
    return 1;
  }

  static int Bell(void* user) {
    static_cast<Emulator*>(user)->property_changes.emplace_back("bell");
    return 1;
  }

  void RecordProperty(VTermProp prop, const VTermValue& value) {
    switch (prop) {
      case VTERM_PROP_TITLE:
        title = value.string != nullptr ? value.string : "";
        property_changes.push_back("title=" + title);
        return;
      case VTERM_PROP_ICONNAME:
        property_changes.push_back(std::string("iconname=") + (value.string != nullptr ? value.string : ""));
        return;
      case VTERM_PROP_CURSORVISIBLE:
        property_changes.push_back("cursorvisible=" + std::to_string(value.boolean));
        return;
      case VTERM_PROP_CURSORBLINK: property_changes.push_back("cursorblink=" + std::to_string(value.boolean)); return;
      case VTERM_PROP_ALTSCREEN: property_changes.push_back("altscreen=" + std::to_string(value.boolean)); return;
      case VTERM_PROP_REVERSE: property_changes.push_back("reverse=" + std::to_string(value.boolean)); return;
      case VTERM_PROP_CURSORSHAPE: property_changes.push_back("cursorshape=" + std::to_string(value.number)); return;
      case VTERM_PROP_MOUSE: property_changes.push_back("mouse=" + std::to_string(value.number)); return;
      default: property_changes.push_back("property" + std::to_string(static_cast<int>(prop))); return;
    }
  }

  ScreenSnapshot Snapshot() const { return ReadScreen(vt, screen, state); }
};

PtySession::PtySession(const LaunchOptions& options) : keep_raw_(options.keep_raw_output) {
  const detail::PtyEnds ends = detail::OpenUtf8Pty(options.columns, options.rows);
  master_ = ends.master;
  slave_ = ends.slave;
  tcgetattr(slave_, &settings_at_start_);

  try {
    emulator_ = std::make_unique<Emulator>(options.columns, options.rows, master_);
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
      throw std::runtime_error(std::string("ptsname: ") + std::strerror(errno));
    }
    detail::ChildStreams streams;
    streams.terminal_path = name;
    pid_ = detail::Spawn(options, streams);
  } catch (...) {
    close(master_);
    close(slave_);
    throw;
  }
}

PtySession::~PtySession() {
  if (!exit_) detail::KillAndReap(pid_);
  if (slave_ >= 0) close(slave_);
  emulator_.reset();
  if (master_ >= 0) close(master_);
}

void PtySession::CloseTerminal() {
  if (master_ < 0) return;
  Pump(Duration{0});
  if (!settings_at_exit_ && slave_ >= 0) {
    termios settings{};
    if (tcgetattr(slave_, &settings) == 0) settings_at_exit_ = settings;
  }
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
  close(master_);
  master_ = -1;
  emulator_->master = -1;
}

std::vector<std::string> PtySession::PropertyChanges() {
  Pump(Duration{0});
  return emulator_->property_changes;
}

std::string PtySession::Title() {
  Pump(Duration{0});
  return emulator_->title;
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(master_, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && errno == EAGAIN) {
      // The program is not reading and the terminal's input queue is full: let its output flow meanwhile.
      Pump(Duration{10});
      continue;
    }
    if (done <= 0) throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
    bytes.remove_prefix(static_cast<size_t>(done));
  }
}

bool PtySession::Pump(Duration wait) {
  bool any = false;
  if (master_ < 0) {  // the terminal was closed: nothing more to read, but a wait still waits
    if (wait.count() > 0) poll(nullptr, 0, static_cast<int>(wait.count()));
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  int ready = poll(&fd, 1, static_cast<int>(wait.count()));
  // A bounded number of reads, so that a program that never stops writing cannot hold a wait past its limit.
  for (int reads = 0; reads < 64 && ready > 0 && (fd.revents & POLLIN) != 0; ++reads) {
    char buffer[65536];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    any = true;
    bytes_received_ += static_cast<uint64_t>(got);
    if (keep_raw_) raw_.append(buffer, static_cast<size_t>(got));
    vterm_input_write(emulator_->vt, buffer, static_cast<size_t>(got));
    ready = poll(&fd, 1, 0);
  }
  return any;
}

bool PtySession::Reap() {
  if (exit_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  exit_ = DecodeWaitStatus(status);
  if (slave_ >= 0) {
    termios settings{};
    tcgetattr(slave_, &settings);
    settings_at_exit_ = settings;
  }
  Drain(Duration{3000});
  return true;
}

void PtySession::Drain(Duration timeout) {
  // With our copy of the slave side closed, the master reports EIO once the last byte has been read.
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
  if (master_ < 0) return;
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(Left(deadline).count())) <= 0) return;
    char buffer[65536];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      bytes_received_ += static_cast<uint64_t>(got);
      if (keep_raw_) raw_.append(buffer, static_cast<size_t>(got));
      vterm_input_write(emulator_->vt, buffer, static_cast<size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      return;
    }
  }
}

bool PtySession::Running() {
  Pump(Duration{0});
  return !Reap();
}

testing::AssertionResult PtySession::Failure(std::string_view what) {
  return testing::AssertionFailure() << what << "\n" << Dump();
}

testing::AssertionResult PtySession::WaitUntil(const std::function<bool(const ScreenSnapshot&)>& done,
                                               std::string_view what, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    Pump(Duration{0});
    const bool ended = Reap();
    if (done(emulator_->Snapshot())) return testing::AssertionSuccess();
    if (ended) return Failure("the program ended before " + std::string(what));
    if (Clock::now() >= deadline) {
      return Failure("timed out after " + std::to_string(timeout.count()) + " ms waiting for " + std::string(what));
    }
    Pump(std::min(Left(deadline), Duration{50}));
  }
}

testing::AssertionResult PtySession::WaitForText(std::string_view utf8, Duration timeout) {
  return WaitUntil([utf8](const ScreenSnapshot& screen) { return screen.Contains(utf8); },
                   "\"" + std::string(utf8) + "\" to appear", timeout);
}

testing::AssertionResult PtySession::WaitForTextGone(std::string_view utf8, Duration timeout) {
  return WaitUntil([utf8](const ScreenSnapshot& screen) { return !screen.Contains(utf8); },
                   "\"" + std::string(utf8) + "\" to go away", timeout);
}

testing::AssertionResult PtySession::WaitForQuiet(Duration quiet, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  auto last_output = Clock::now();
  for (;;) {
    const auto silent = Clock::now() - last_output;
    if (silent >= quiet) return testing::AssertionSuccess();
    if (Clock::now() >= deadline) {
      return Failure("the program kept writing for " + std::to_string(timeout.count()) + " ms");
    }
    const auto wait = std::min(Left(deadline), std::chrono::duration_cast<Duration>(quiet - silent) + Duration{1});
    if (Pump(wait)) last_output = Clock::now();
    if (Reap()) return testing::AssertionSuccess();
  }
}

testing::AssertionResult PtySession::WaitForExit(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    Pump(Duration{0});
    if (Reap()) return testing::AssertionSuccess();
    if (Clock::now() >= deadline) {
      return Failure("the program still runs after " + std::to_string(timeout.count()) + " ms");
    }
    Pump(std::min(Left(deadline), Duration{10}));
  }
}

testing::AssertionResult PtySession::WaitForExitCode(int code, Duration timeout) {
  testing::AssertionResult ended = WaitForExit(timeout);
  if (!ended) return ended;
  if (exit_->signaled || exit_->code != code) {
    return Failure(exit_->Describe() + ", expected exit code " + std::to_string(code));
  }
  return testing::AssertionSuccess();
}

void PtySession::Resize(int columns, int rows) {
  Pump(Duration{0});
  vterm_set_size(emulator_->vt, rows, columns);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

ScreenSnapshot PtySession::Screen() {
  Pump(Duration{0});
  return emulator_->Snapshot();
}

Cell PtySession::CellAt(int column, int row) { return Screen().At(column, row); }

std::string PtySession::RowText(int row) { return Screen().RowText(row); }

bool PtySession::AltScreen() {
  Pump(Duration{0});
  return emulator_->alt_screen;
}

std::pair<int, int> PtySession::CursorPosition() {
  Pump(Duration{0});
  VTermPos position;
  vterm_state_get_cursorpos(emulator_->state, &position);
  return {position.col + 1, position.row + 1};
}

bool PtySession::CursorVisible() {
  Pump(Duration{0});
  return emulator_->cursor_visible;
}

std::string PtySession::Dump() {
  const auto [column, row] = CursorPosition();
  std::ostringstream out;
  out << (AltScreen() ? "alternate" : "normal") << " " << Screen().Dump() << "cursor at (" << column << "," << row
      << "), " << (CursorVisible() ? "shown" : "hidden") << "; program "
      << (exit_ ? "ended, " + exit_->Describe() : std::string("running")) << "; " << bytes_received_
      << " bytes received\n";
  return out.str();
}

termios PtySession::CurrentSettings() {
  if (settings_at_exit_) return *settings_at_exit_;
  termios settings{};
  tcgetattr(slave_, &settings);
  return settings;
}

testing::AssertionResult PtySession::SettingsRestored() {
  const std::string difference = DescribeSettingsDifference(settings_at_start_, CurrentSettings());
  if (difference.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "terminal settings differ from those at start: " << difference;
}

std::string DescribeSettingsDifference(const termios& before, const termios& after) {
  std::ostringstream out;
  const auto flags = [&out](const char* name, tcflag_t a, tcflag_t b) {
    if (a != b)
      out << name << " 0" << std::oct << a << " -> 0" << b << std::dec << " (bits 0" << std::oct << (a ^ b) << std::dec
          << " changed); ";
  };
  flags("c_iflag", before.c_iflag, after.c_iflag);
  flags("c_oflag", before.c_oflag, after.c_oflag);
  flags("c_cflag", before.c_cflag, after.c_cflag);
  flags("c_lflag", before.c_lflag, after.c_lflag);
  for (int i = 0; i < NCCS; ++i) {
    if (before.c_cc[i] != after.c_cc[i]) {
      out << "c_cc[" << i << "] " << int{before.c_cc[i]} << " -> " << int{after.c_cc[i]} << "; ";
    }
  }
  if (cfgetispeed(&before) != cfgetispeed(&after) || cfgetospeed(&before) != cfgetospeed(&after)) {
    out << "speed changed; ";
  }
  return out.str();
}

}  // namespace kit::e2e
