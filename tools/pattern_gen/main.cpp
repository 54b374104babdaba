// pattern_gen: writes the compiled-in popularity pattern table.
//
//   pattern_gen [--data DIR] [--out FILE] [--figures]
//
// DIR holds keys.txt (every key, ascending), fixed_records.txt (records used as they stand) and
// shared_pairs.txt (pairs of keys with one record); it defaults to this tool's source folder.
// The table goes to FILE (default: standard output); a summary goes to standard error, and
// with --figures each generated record's model figures too.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/pattern/pattern_table.h"
#include "field_family.h"
#include "record_model.h"

namespace {

using tw::patgen::FieldIndex;
using tw::patgen::FieldMatch;

std::vector<std::vector<std::string>> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "pattern_gen: cannot read " << path << "\n";
    std::exit(2);
  }
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

std::string KeyText(std::int32_t key) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", key);
  return buf;
}

std::string OddsText(const std::vector<double>& odds) {
  std::string text;
  for (double o : odds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%.1f", text.empty() ? "" : " ", o);
    text += buf;
  }
  return text;
}

struct Row {
  std::string Record;
  std::string Keys;    // the keys of the row, for the comment
  std::string Origin;  // how the record was made
};

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir = TW_PATTERN_GEN_DIR;
  std::string outPath;
  bool figures = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (arg == "--figures") {
      figures = true;
    } else {
      std::cerr << "usage: pattern_gen [--data DIR] [--out FILE] [--figures]\n";
      return 2;
    }
  }

  std::vector<std::int32_t> keys;
  for (auto& row : ReadLines(dataDir + "/keys.txt")) keys.push_back(std::stoi(row[0]));
  std::map<std::int32_t, std::string> fixed;
  for (auto& row : ReadLines(dataDir + "/fixed_records.txt")) fixed[std::stoi(row[0])] = row[1];
  std::map<std::int32_t, std::int32_t> partner;  // both directions
  for (auto& row : ReadLines(dataDir + "/shared_pairs.txt")) {
    partner[std::stoi(row[0])] = std::stoi(row[1]);
    partner[std::stoi(row[1])] = std::stoi(row[0]);
  }

  FieldIndex index;
  std::vector<Row> rows;
  std::map<std::int32_t, int> rowOfKey;
  std::map<std::string, int> tally;
  for (std::int32_t key : keys) {
    if (auto p = partner.find(key); p != partner.end() && rowOfKey.count(p->second)) {
      rowOfKey[key] = rowOfKey[p->second];
      rows[rowOfKey[key]].Keys += " " + KeyText(key);
      continue;
    }
    Row row;
    row.Keys = KeyText(key);
    if (auto f = fixed.find(key); f != fixed.end()) {
      row.Record = f->second;
      row.Origin = "fixed";
    } else {
      // A shared pair takes the field of its first key that a field can give, in key order.
      std::vector<std::int32_t> tries = {key};
      if (auto p = partner.find(key); p != partner.end()) tries.push_back(p->second);
      std::optional<tw::patgen::Representative> rep;
      std::int32_t from = key;
      for (std::int32_t k : tries) {
        std::optional<tw::patgen::Representative> found = index.Find(k);
        if (found && (!rep || (rep->Match == FieldMatch::RawCounts && found->Match == FieldMatch::Key))) {
          rep = found;
          from = k;
        }
      }
      if (!rep) {
        // No field of the family has this shape at all: borrow the field of the nearest key of
        // the same size that has one (fewest steps in BB plus CC, then the smaller key).
        int best = 1 << 30;
        for (std::int32_t other : keys) {
          if (other / 10000 != key / 10000 || other == key) continue;
          int d = std::abs(other / 100 % 100 - key / 100 % 100) + std::abs(other % 100 - key % 100);
          if (d >= best) continue;
          if (auto found = index.Find(other)) best = d, rep = found, from = other;
        }
      }
      if (!rep) {
        std::cerr << "pattern_gen: no field for key " << KeyText(key) << "\n";
        return 1;
      }
      tw::patgen::ModelRecord made = tw::patgen::RecordForField(rep->Chosen.Odds);
      row.Record = made.Record;
      if (figures) {
        const tw::patgen::ModelFigures& f = made.Figures;
        std::fprintf(stderr, "%s %s cover %.3f %.3f %.3f quinella %.3f outside %.3f depth %d\n", KeyText(key).c_str(),
                     made.Record.c_str(), f.CoverA, f.CoverB, f.CoverC, f.MarkedQuinella, f.OutsideTopThree,
                     f.DepthOfField);
      }
      std::string how = from != key                     ? "field of " + KeyText(from)
                        : rep->Match == FieldMatch::Key ? "field"
                                                        : "uncapped field";
      row.Origin = how + ": " + OddsText(rep->Chosen.Odds);
      ++tally[from != key ? "borrowed" : rep->Match == FieldMatch::Key ? "keyed" : "uncapped"];
    }
    if (std::string problem = tw::CheckTableRecord(row.Record); !problem.empty()) {
      std::cerr << "pattern_gen: record " << row.Record << " of key " << KeyText(key) << ": " << problem << "\n";
      return 1;
    }
    rowOfKey[key] = static_cast<int>(rows.size());
    ++tally["verdict " + row.Record.substr(17)];
    ++tally[std::string("grade ") + row.Record[7]];
    ++tally[std::string("depth ") + row.Record[6]];
    rows.push_back(row);
  }

  std::ostringstream out;
  out << "// Generated by tools/pattern_gen, from the repository root:\n"
         "//   pattern_gen --out src/analysis/pattern/pattern_table_data.inc\n"
         "// See tools/pattern_gen/README.md for the model. Do not edit by hand.\n"
         "// Each row: the record, then its keys and how it was made (fixed, or the win odds of\n"
         "// the representative field, most popular first).\n\n"
         "constexpr std::string_view kPatternRows[] = {\n";
  for (const Row& row : rows) out << "    \"" << row.Record << "\",  // " << row.Keys << " " << row.Origin << "\n";
  out << "};\n\nconstexpr PatternTableEntry kPatternEntries[] = {\n";
  int column = 0;
  for (std::int32_t key : keys) {
    if (column == 0) out << "   ";
    out << " {" << key << ", " << rowOfKey[key] << "},";
    if (++column == 6) out << "\n", column = 0;
  }
  if (column) out << "\n";
  out << "};\n";

  if (outPath.empty()) {
    std::cout << out.str();
  } else {
    std::ofstream file(outPath, std::ios::binary);
    file << out.str();
    if (!file) {
      std::cerr << "pattern_gen: cannot write " << outPath << "\n";
      return 1;
    }
  }
  std::cerr << keys.size() << " keys, " << rows.size() << " rows\n";
  for (auto& [name, count] : tally) std::cerr << "  " << name << ": " << count << "\n";
  return 0;
}
