#pragma once
// Options of the form --name value, and bare words, for tarnwick-cli commands.
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Args {
 public:
  // flags: option names that take no value (for example "--saved").
  Args(const std::vector<std::string>& args, std::set<std::string> flags = {});

  std::optional<std::string> Get(const std::string& name) const;
  std::string Require(const std::string& name) const;  // throws UsageError when missing
  std::string GetOr(const std::string& name, const std::string& fallback) const;
  int GetInt(const std::string& name, int fallback) const;  // throws UsageError when not a number
  bool Has(const std::string& flag) const;
  const std::vector<std::string>& Positional() const { return positional_; }

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::set<std::string> present_;
  std::vector<std::string> positional_;
};

}  // namespace tw::cli
