/*
 * Feeds arbitrary bytes to pSei95 as a record and requires its JSON form to serialize.
 */
#include "app/cli/race_json.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::pSei95 reader;
  reader.SetRecord(tw::fuzz::RecordFrom(data, size, tw::pSei95::kLength));
  tw::fuzz::MustBeValid(tw::cli::SeiJson(reader));
  return 0;
}
