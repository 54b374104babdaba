/*
 * Feeds arbitrary bytes to pWak as a record, computes ranks for the runner count from Tosu, and
 * requires its JSON form to serialize.
 */
#include "app/cli/race_json.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::pWak reader;
  reader.SetRecord(tw::fuzz::RecordFrom(data, size, tw::pWak::kLength));
  reader.ComputeRanks(tw::RunnerCountOf(reader.Tosu()));
  tw::fuzz::MustBeValid(tw::cli::WakJson(reader, tw::RunnerCountOf(reader.Tosu())));
  return 0;
}
