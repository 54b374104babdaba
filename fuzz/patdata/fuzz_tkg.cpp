/*
 * Feeds arbitrary bytes to pTkg as a record and requires its JSON form to serialize.
 */
#include "app/cli/race_json.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::pTkg reader;
  reader.SetRecord(tw::fuzz::RecordFrom(data, size, tw::pTkg::kLength));
  tw::fuzz::MustBeValid(tw::cli::TkgJson(reader));
  return 0;
}
