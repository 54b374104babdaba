/*
 * Feeds arbitrary bytes to pTan50 as a record and requires its JSON form to serialize.
 */
#include "app/cli/race_json.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::pTan50 reader;
  reader.SetRecord(tw::fuzz::RecordFrom(data, size, tw::pTan50::kLength));
  tw::fuzz::MustBeValid(tw::cli::TanJson(reader));
  return 0;
}
