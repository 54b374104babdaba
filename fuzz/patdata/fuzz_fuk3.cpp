/*
 * Feeds arbitrary bytes to pFuk3 as a record, walks trio indexes for the runner count from Tosu,
 * and requires its JSON form to serialize.
 */
#include "app/cli/race_json.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::pFuk3 reader;
  reader.SetRecord(tw::fuzz::RecordFrom(data, size, tw::pFuk3::kLength));
  tw::TrioOffsets offsets;
  bool loaded = true;
  const int n = tw::RunnerCountOf(reader.Tosu());
  tw::BuildTrioOffsets(offsets, n, loaded);
  if (loaded) {
    for (int h = 1; h <= n; ++h)
      for (int t = h + 2; t <= n; ++t) {
        // Covers each h with every later t, with h+1 in the middle; an index outside 1..kTrios
        // traps before Odds is read.
        const int k = tw::TrioIndex(offsets, h, h + 1, t, n);
        if (k < 1 || k > tw::pFuk3::kTrios) __builtin_trap();
        (void)reader.Odds(k);
      }
  }
  tw::fuzz::MustBeValid(tw::cli::Fuk3Json(reader));
  return 0;
}
