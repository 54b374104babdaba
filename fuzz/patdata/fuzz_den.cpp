/*
 * Feeds arbitrary bytes to pDen as a record and requires its JSON form to serialize.
 */
#include "app/cli/race_json.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::pDen reader;
  reader.SetRecord(tw::fuzz::RecordFrom(data, size, tw::pDen::kLength));
  tw::fuzz::MustBeValid(tw::cli::DenJson(reader));
  return 0;
}
