#include "paged_keys.h"

#include <iostream>

#include "base/cp866.h"
#include "fixtures.h"
#include "harness/keys.h"
#include "key_cost.h"
#include "testfile/comment_layout.h"

namespace kit::bench {
namespace {

using e2e::Duration;
using e2e::ScreenSnapshot;
using e2e::TempDir;

constexpr int kPagedOptions = 20;
// The question of the fixture takes four rows: the answer area keeps thirteen (rows 11 to 23).
constexpr int kAnswerAreaRows = 13;
// The commentary's window shows 13 lines of 65 columns; a page is 12 of them.
constexpr int kCommentaryRows = 13;
constexpr int kCommentaryPage = 12;
constexpr int kCommentaryFileLines = 50;

// The cursor keys as a terminal in the application mode the peers switch on (smkx) sends them.
constexpr const char* kPeerDown = "\x1bOB";
constexpr const char* kPeerUp = "\x1bOA";

std::vector<std::string> Repeated(const std::string& key, int count) {
  return std::vector<std::string>(static_cast<size_t>(count), key);
}

// The peers' menu of the options, its list as high as the answer area: dialog grows the list to fill its box, so
// its box is made as high as that list needs.
std::vector<std::string> OptionMenuArguments(bool whiptail) {
  const std::string box = whiptail ? "25" : std::to_string(kAnswerAreaRows + 8);
  std::vector<std::string> args{"--menu", "Выберите ответ", box, "80", std::to_string(kAnswerAreaRows)};
  const std::vector<std::string> texts = PagedOptionTexts(kPagedOptions);
  for (size_t k = 0; k < texts.size(); ++k) {
    args.push_back(std::to_string(k + 1));
    args.push_back(texts[k]);
  }
  return args;
}

// What the peers wrote for `keys`, both peers, each in its own run; 0 for a peer that is missing.
struct BothPeers {
  PeerBytes dialog;
  PeerBytes whiptail;
};

BothPeers PeersOn(const std::vector<std::string>& dialog_args, const std::vector<std::string>& whiptail_args,
                  const TempDir& directory, const std::string& shown, const std::vector<std::string>& keys, bool raw) {
  BothPeers peers;
  if (HavePeer("dialog")) peers.dialog = MeasurePeerKeys("/usr/bin/dialog", dialog_args, directory, shown, keys, raw);
  if (HavePeer("whiptail")) {
    peers.whiptail = MeasurePeerKeys("/usr/bin/whiptail", whiptail_args, directory, shown, keys, raw);
  }
  return peers;
}

}  // namespace

void MeasurePagedOptions(const std::string& tester, bool raw, std::vector<Row>& rows) {
  TempDir directory;
  directory.WriteFile("paged.tst", PagedOptionsTest(kPagedOptions));
  auto session = StartAtFirstQuestion(tester, directory);
  if (raw) std::cerr << "paged options, first screen:\n" << session->Screen().Dump() << "\n";
  // Twice round the list: Down on the last option goes back to the first, and its page.
  std::vector<KeyCost> moves, pages;
  double total = 0;
  for (int i = 0; i < 2 * kPagedOptions; ++i) {
    const ScreenSnapshot before = session->Screen();
    const KeyCost cost = MeasureKey(*session, e2e::key::kDown, raw, "paged options Down");
    (ChangedRows(before, session->Screen()) > 2 ? pages : moves).push_back(cost);
    total += static_cast<double>(cost.bytes);
  }
  const KeyFigure move = MedianCost(moves);
  const KeyFigure page = MedianCost(pages);
  rows.push_back(KeyRow("bytes/key: highlight move, paged options (20 options of 25 rows, an area of 13)", move));
  rows.push_back(KeyRow("bytes/key: move that turns the options' page", page));
  // The peers' menus do not go round: down to the last option and up again.
  std::vector<std::string> keys = Repeated(kPeerDown, kPagedOptions - 1);
  for (const std::string& up : Repeated(kPeerUp, kPagedOptions - 1)) keys.push_back(up);
  const BothPeers peers = PeersOn(OptionMenuArguments(false), OptionMenuArguments(true), directory,
                                  PagedOptionTexts(kPagedOptions)[0], keys, raw);
  rows.push_back(PeerRow("  highlight move beside the peers' menus of the same 20", move.bytes, peers.dialog.move,
                         peers.whiptail.move));
  rows.push_back(
      PeerRow("  page turn beside the peers' menus scrolling", page.bytes, peers.dialog.scroll, peers.whiptail.scroll));
  // A page turn writes a page where the peers' menus write a row, but it comes once a page: per press over the
  // whole list, twice through it.
  rows.push_back(PeerRow("  mean of all presses, twice through the list, beside the peers'",
                         total / (2 * kPagedOptions), peers.dialog.mean, peers.whiptail.mean));
}

void MeasurePagedCommentary(const std::string& tester, bool raw, std::vector<Row>& rows) {
  TempDir directory;
  directory.WriteFile("comment.tst", PagedCommentaryTest(kCommentaryFileLines));
  // The commentary as the window shows it, for the peers' text boxes.
  std::vector<std::string> file_lines;
  for (const std::string& line : CommentaryTextLines(kCommentaryFileLines)) file_lines.push_back(Utf8ToCp866(line));
  const std::vector<std::string> laid_out = LayOutCommentary(file_lines, kMaxCommentLines);
  std::string text;
  for (const std::string& line : laid_out) text += Cp866ToUtf8(line) + "\n";
  directory.WriteFile("commentary.txt", text);
  const int last_top = static_cast<int>(laid_out.size()) - kCommentaryPage;
  if (last_top < 2 * kCommentaryPage) throw std::runtime_error("the paged commentary is too short to measure");

  auto session = StartAtFirstQuestion(tester, directory);
  session->Send(e2e::key::kEnter);  // the first option, the point that chooses the commentary
  Require(session->WaitForText("Просмотр"), "the paged commentary");
  Require(session->WaitForQuiet(Duration{150}), "quiet commentary");
  if (raw) std::cerr << "paged commentary, first screen:\n" << session->Screen().Dump() << "\n";
  // Down a line at a time, never to the last line, and up again; then a page at a time to the end and back.
  const int line_keys = last_top - 1;
  const int page_keys = (last_top - 1 + kCommentaryPage - 1) / kCommentaryPage;
  std::vector<KeyCost> lines, pages;
  for (int i = 0; i < line_keys; ++i) lines.push_back(MeasureKey(*session, e2e::key::kDown, raw, "commentary Down"));
  for (int i = 0; i < line_keys; ++i) lines.push_back(MeasureKey(*session, e2e::key::kUp, raw, "commentary Up"));
  for (int i = 0; i < page_keys; ++i) pages.push_back(MeasureKey(*session, e2e::key::kPgDn, raw, "commentary PgDn"));
  for (int i = 0; i < page_keys; ++i) pages.push_back(MeasureKey(*session, e2e::key::kPgUp, raw, "commentary PgUp"));
  const KeyFigure line = MedianCost(lines);
  const KeyFigure page = MedianCost(pages);
  rows.push_back(KeyRow("bytes/key: Down/Up scrolls the paged commentary a line", line));
  rows.push_back(KeyRow("bytes/key: PgDn/PgUp turns the paged commentary's page", page));

  // The same lines in the peers' text boxes, whose text area is as large as the window's: 13 rows of 66 columns
  // (whiptail's box has a blank row above the text and its button below it).
  const std::string file = (directory.path() / "commentary.txt").string();
  const std::vector<std::string> dialog_args{"--textbox", file, std::to_string(kCommentaryRows + 4), "70"};
  const std::vector<std::string> whiptail_args{"--scrolltext", "--textbox", file, std::to_string(kCommentaryRows + 6),
                                               "70"};
  const std::string shown = Utf8Prefix(Cp866ToUtf8(laid_out[1]), 20);
  std::vector<std::string> line_peer_keys = Repeated(kPeerDown, line_keys);
  for (const std::string& up : Repeated(kPeerUp, line_keys)) line_peer_keys.push_back(up);
  std::vector<std::string> page_peer_keys = Repeated(std::string(e2e::key::kPgDn), page_keys);
  for (const std::string& up : Repeated(std::string(e2e::key::kPgUp), page_keys)) page_peer_keys.push_back(up);
  const BothPeers line_peers = PeersOn(dialog_args, whiptail_args, directory, shown, line_peer_keys, raw);
  const BothPeers page_peers = PeersOn(dialog_args, whiptail_args, directory, shown, page_peer_keys, raw);
  rows.push_back(PeerRow("  line scroll beside the peers' text boxes of the same lines", line.bytes,
                         line_peers.dialog.scroll, line_peers.whiptail.scroll));
  rows.push_back(PeerRow("  page turn beside the peers' text boxes", page.bytes, page_peers.dialog.scroll,
                         page_peers.whiptail.scroll));
}

}  // namespace kit::bench
