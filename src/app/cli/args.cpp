/*
 * Splits the words once, in the constructor, into options, names seen and bare words; the getters
 * only read these, and a repeated option's last value wins.
 */
#include "app/cli/args.h"

#include <charconv>

namespace tw::cli {

Args::Args(const std::vector<std::string>& args, std::set<std::string> flags) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "--x=v" splits at the first '=', a name in flags stands alone, and any other "--" word takes
    // the next word as its value, even when that word is another option.
    if (a.rfind("--", 0) == 0) {
      auto eq = a.find('=');
      if (eq != std::string::npos) {
        options_.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        present_.insert(a.substr(0, eq));
      } else if (flags.count(a)) {
        present_.insert(a);
      } else {
        if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
        options_.emplace_back(a, args[++i]);
        present_.insert(a);
      }
    } else {
      positional_.push_back(a);
    }
  }
}

// Flags are kept only in present_, so Get finds none of them and only Has sees them.
std::optional<std::string> Args::Get(const std::string& name) const {
  for (auto it = options_.rbegin(); it != options_.rend(); ++it)
    if (it->first == name) return it->second;
  return std::nullopt;
}

std::string Args::Require(const std::string& name) const {
  auto v = Get(name);
  if (!v) throw UsageError("missing option " + name);
  return *v;
}

std::string Args::GetOr(const std::string& name, const std::string& fallback) const {
  auto v = Get(name);
  return v ? *v : fallback;
}

int Args::GetInt(const std::string& name, int fallback) const {
  auto v = Get(name);
  if (!v) return fallback;
  int out = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  // The whole text must parse: "12x", "+5" or a value past int range throw; "-3" passes.
  if (ec != std::errc() || p != v->data() + v->size()) throw UsageError(name + " needs a whole number");
  return out;
}

bool Args::Has(const std::string& flag) const { return present_.count(flag) > 0; }

}  // namespace tw::cli
