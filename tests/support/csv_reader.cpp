#include "support/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace kit::csv_check {
namespace {

// Python prints each row on a line of its own, each field as the hex of its UTF-8 bytes ("-" when empty), so no
// byte of a field can be mistaken for a separator on the way back.
constexpr const char* kScript =
    "import csv, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
    "    for row in csv.reader(f, delimiter=';'):\n"
    "        print(' '.join(field.encode('utf-8').hex() or '-' for field in row))\n";

std::string FromHex(const std::string& hex) {
  std::string bytes;
  if (hex == "-") return bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

}  // namespace

std::vector<std::vector<std::string>> ReadCsvWithPython(const std::filesystem::path& path) {
  const std::filesystem::path script = path.parent_path() / "read_csv.py";
  {
    FILE* out = std::fopen(script.c_str(), "w");
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    std::fputs(kScript, out);
    std::fclose(out);
  }
  const std::string command = "python3 '" + script.string() + "' '" + path.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[4096];
  while (const size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0) << "python3 could not read " << path;
  std::filesystem::remove(script);

  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> row;
    std::istringstream fields(line);
    std::string hex;
    while (fields >> hex) row.push_back(FromHex(hex));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kit::csv_check
