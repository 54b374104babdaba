#include "record_model.h"

#include <cmath>
#include <cstdio>

#include "analysis/pattern/record_reading.h"
#include "analysis/pattern/shape.h"

namespace tw::patgen {
namespace {

// Harville: P(i first) = p_i; P(i first, j second) = p_i * p_j / (1 - p_i).
double Exacta(const std::vector<double>& p, int i, int j) { return p[i] * p[j] / (1 - p[i]); }
double Quinella(const std::vector<double>& p, int i, int j) { return Exacta(p, i, j) + Exacta(p, j, i); }
double FirstTwo(const std::vector<double>& p, int i) {
  double total = p[i];
  for (int j = 0; j < static_cast<int>(p.size()); ++j)
    if (j != i) total += Exacta(p, j, i);
  return total;
}

int Percent(double probability) { return static_cast<int>(std::floor(probability * 100 + 0.5)); }

int DepthCode(int depthOfField) {
  if (depthOfField <= 3) return 1;
  if (depthOfField <= 5) return 2;
  if (depthOfField <= 7) return 3;
  if (depthOfField <= 9) return 4;
  return 5;
}

char Grade(double markedQuinella) {
  if (markedQuinella >= 0.20) return 'A';
  if (markedQuinella >= 0.12) return 'B';
  if (markedQuinella >= 0.07) return 'C';
  return 'D';
}

const char* Verdict(int coverage, int percentA, double outsideTopThree) {
  if (coverage < 60) return "見送";
  if (percentA >= 75) return "軸固";
  if (percentA >= 60) return "順当";
  if (coverage >= 90) return "上位";
  if (outsideTopThree < 0.43) return "小穴";
  if (outsideTopThree < 0.50) return "中穴";
  if (outsideTopThree < 0.57) return "伏兵";
  return "波乱";
}

}  // namespace

ModelRecord RecordForField(const std::vector<double>& odds) {
  ShapeStatistics shape = ComputeShapeFromOdds(odds);
  const int n = static_cast<int>(odds.size());
  double total = 0;
  for (double t : shape.Tan) total += t;
  std::vector<double> p;
  for (double t : shape.Tan) p.push_back(t / total);

  ModelRecord out;
  ModelFigures& fig = out.Figures;
  // Ranks A, B, C are the three favourites; the percentages split the chance that one of them
  // finishes in the first two by the best-ranked of them that does.
  const int rankC = n >= 3 ? 3 : 0;
  fig.CoverA = FirstTwo(p, 0);
  fig.CoverB = FirstTwo(p, 1) - Quinella(p, 0, 1);
  if (rankC) fig.CoverC = FirstTwo(p, 2) - Quinella(p, 0, 2) - Quinella(p, 1, 2);
  fig.OutsideTopThree = 1 - p[0] - p[1] - (n >= 3 ? p[2] : 0);
  double cumulative = 0;
  for (int k = 0; k < n; ++k) {
    cumulative += p[k];
    fig.DepthOfField = k + 1;
    if (cumulative >= 0.8) break;
  }

  int pa = Percent(fig.CoverA), pb = Percent(fig.CoverB), pc = Percent(fig.CoverC);
  int excess = pa + pb + pc - 100;  // rounding can carry the sum past 100
  for (int* q : {&pc, &pb, &pa})
    while (excess > 0 && *q > 0) --*q, --excess;
  const int coverage = pa + pb + pc;
  const char* verdict = Verdict(coverage, pa, fig.OutsideTopThree);
  if (coverage < 56) {
    // Too little is covered to read the race: the record is a pass, and its percentages are
    // scaled up in proportion to the least sum a record may carry.
    double scale = coverage > 0 ? 56.0 / coverage : 0;
    pb = static_cast<int>(std::floor(pb * scale + 0.5));
    pc = static_cast<int>(std::floor(pc * scale + 0.5));
    pa = 56 - pb - pc;
  }

  char head[32];
  std::snprintf(head, sizeof head, "%02d%02d%02d%d%c%03d%03d%03d", 1, 2, rankC, DepthCode(fig.DepthOfField), 'D', pa,
                pb, pc);
  std::string record = std::string(head) + verdict;
  // The grade measures the first two marks as the record will be read (shift and swap).
  PatternReading reading = ReadPatternRecord(record, n);
  auto index = [](int rank) { return rank - 1; };
  fig.MarkedQuinella = reading.MainRank >= 1 && reading.SecondRank >= 1
                           ? Quinella(p, index(reading.MainRank), index(reading.SecondRank))
                           : 0;
  record[7] = Grade(fig.MarkedQuinella);
  out.Record = record;
  return out;
}

}  // namespace tw::patgen
