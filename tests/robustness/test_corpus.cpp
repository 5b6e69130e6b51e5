#include "test_corpus.h"

#include <random>
#include <string>
#include <vector>

#include "robust_support.h"

namespace kit::robust {
namespace {

constexpr char kNulFile[] = "~N\0L\0\0desc\r\n#q\0q\r\n!\0\r\n@\0\r\n?\0a\r\n@1\0\r\n-\0\r\n^\0\r\n\0\r\n-\r\n";
constexpr char kMarkers[] = {'~', 't', '#', '!', '?', '@', '-', '^', 'x', ' '};

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string ManyQuestions(int count) {
  std::string out = ToCp866("~Триста вопросов\r\n");
  for (int q = 1; q <= count; ++q) {
    out += "#Q" + std::to_string(q) + "\r\n!a\r\n@1\r\n!b\r\n@0\r\n-\r\n";
  }
  return out;
}

std::string ManyBlocks(int count) {
  std::string out = ToCp866("~Тридцать блоков\r\n#Q\r\n!a\r\n@1\r\n-\r\n");
  for (int b = 1; b <= count; ++b) out += "^" + std::to_string(b - 10) + "\r\nblock " + std::to_string(b) + "\r\n";
  return out + "-\r\n";
}

// Lines whose markers and numbers are drawn at random: every marker lands at every kind of place.
std::string RandomMarkers(std::mt19937_64& random, int lines) {
  static constexpr std::string_view kNumbers[] = {"0",  "1",     "-1",    "5",          " 7",
                                                  "7 ", "$7FFF", "$FFFF", "-32768",     "99999999999",
                                                  "+3", "",      "x",     "2147483647", "-2147483648"};
  std::string out;
  for (int i = 0; i < lines; ++i) {
    const char marker = kMarkers[random() % std::size(kMarkers)];
    out += marker;
    if (marker == '@' || marker == '^' || marker == 't') {
      out += kNumbers[random() % std::size(kNumbers)];
    } else {
      const int words = static_cast<int>(random() % 12);
      for (int w = 0; w < words; ++w) out += Repeat("w", 1 + static_cast<int>(random() % 24)) + " ";
      if (random() % 4 == 0) out += ToCp866("Слово ");
    }
    out += random() % 5 == 0 ? "\n" : "\r\n";
  }
  return out;
}

// Every marker after every marker, once each: the pairs cover every place a line kind can stand in.
std::string EveryMarkerEverywhere() {
  std::string out;
  for (char first : kMarkers) {
    for (char second : kMarkers) {
      out += first;
      out += "a\r\n";
      out += second;
      out += "3\r\n";
    }
  }
  return out;
}

std::string RandomBytes(std::mt19937_64& random, size_t size) {
  std::string out;
  for (size_t i = 0; i < size; ++i) out += static_cast<char>(random() & 0xFF);
  return out;
}

}  // namespace

int WriteCorpus(const e2e::TempDir& dir, uint64_t seed) {
  std::mt19937_64 random(seed * 7919 + 17);
  const std::string capitals_utf8 =
      "~Столицы (UTF-8)\n#Какой город является столицей Франции?\n!Лион\n@0\n!Париж\n@2\n-\n"
      "#Напишите название столицы Италии.\n?Рим\n@3\n-\n^2\nПовторите эту тему.\n^5\nОтлично!\n-\n";
  std::vector<std::pair<std::string, std::string>> files = {
      {"a_capitals.tst", CapitalsTest(true)},
      {"b_score.tst", CapitalsTest(false)},
      {"c_utf8.tst", capitals_utf8},
      {"d_cp1251.tst", ToCp1251("~Столицы (1251)\r\n#Какой город является столицей Франции?\r\n!Лион\r\n@0\r\n"
                                "!Париж\r\n@2\r\n-\r\n^5\r\nОтлично!\r\n-\r\n")},
      {"e_no_end.tst",
       ToCp866("~Без концов\r\n#Вопрос один\r\n!да\r\n@1\r\n#Вопрос два\r\n?слово\r\n@2\r\n^1\r\nмало\r\n")},
      {"f_no_points.tst", ToCp866("~Без баллов\r\n#Вопрос\r\n!раз\r\n!два\r\n!три\r\n-\r\n#Пустой вопрос\r\n-\r\n")},
      {"g_huge_lines.tst", "~" + Repeat("long ", 20000) + "\r\n#" + Repeat("q", 5000) + " " + Repeat("word ", 3000) +
                               "\r\n!" + Repeat("option ", 4000) + "\r\n@1\r\n?" + Repeat("A", 300) +
                               "\r\n@2\r\n-\r\n^9\r\n" + Repeat("comment words ", 8000) + "\r\n-\r\n"},
      {"h_300_questions.tst", ManyQuestions(300)},
      {"i_30_blocks.tst", ManyBlocks(30)},
      {"j_nul.tst", std::string(kNulFile, sizeof kNulFile - 1)},
      {"k_markers.tst", EveryMarkerEverywhere()},
      {"l_empty.tst", ""},
      {"m_tilde.tst", "~"},
      {"n_binary.tst", RandomBytes(random, 4096)},
      {"o_many_options.tst", "~25 options\r\n#pick\r\n" +
                                 [] {
                                   std::string o;
                                   for (int i = 1; i <= 25; ++i)
                                     o += "!opt" + std::to_string(i) + " " + Repeat("x", 30) + "\r\n@" +
                                          std::to_string(i) + "\r\n";
                                   return o;
                                 }() +
                                 "-\r\n"},
      {"p_long_commentary.tst", "~long commentary\r\n#q\r\n!a\r\n@1\r\n-\r\n^5\r\n" +
                                    [] {
                                      std::string c;
                                      for (int i = 0; i < 150; ++i)
                                        c += "line " + std::to_string(i) + " " + Repeat("text ", 14) + "\r\n";
                                      return c;
                                    }() +
                                    "-\r\n"},
      {"q_time.tst",
       "~time limits\r\nt-5\r\nt99999999\r\n#q\r\n?a\r\n@$7FFF\r\n?A\r\n@5\r\n-\r\n#q2\r\n!x\r\n@-32768\r\n-\r\n"},
      {"r_ctrl_z.tst", "~ctrl z\r\n#q\r\n!a\x1a\r\n@1\r\n-\r\n"},
      {"s_cr_only.tst", "~cr only\r#q\r!a\r@3\r-\r^1\rone\r^3\rthree\r-\r"},
      {"T_UPPER.TST", "~upper-case name\r\n#q\r\n?W\r\n@1\r\n-\r\n"},
      {ToCp866("u_тест") + ".tst", "~cp866 name bytes\r\n#q\r\n!a\r\n@1\r\n-\r\n"},
      {"v_" + Repeat("n", 60) + ".tst", "~a long name\r\n#q\r\n!a\r\n@1\r\n-\r\n"},
      {"w_утф.tst", "~utf-8 name\r\n#q\r\n!a\r\n@1\r\n-\r\n"},
  };
  for (int i = 0; i < 4; ++i) {
    files.emplace_back("z_random" + std::to_string(i) + ".tst",
                       RandomMarkers(random, 20 + static_cast<int>(random() % (i == 3 ? 400 : 60))));
  }
  for (const auto& [name, bytes] : files) dir.WriteFile(name, bytes);
  return static_cast<int>(files.size());
}

}  // namespace kit::robust
