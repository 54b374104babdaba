#pragma once
// The files of one folder held in memory: an archive's files handed to the readers without
// being written out and read back.
#include <map>
#include <string>
#include <vector>

namespace tw {

class MemoryFolder {
 public:
  // folder: the path the files stand in, with its trailing "/" (the unpack folder they would
  // have been written to).
  explicit MemoryFolder(std::string folder = {}) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }
  // Holds bytes as the file name (directly in the folder); a file of the same name is replaced.
  void Add(const std::string& name, std::string bytes);
  // Every file gone.
  void Clear() { files_.clear(); }
  bool Empty() const { return files_.empty(); }
  // The file names, in name order.
  std::vector<std::string> Names() const;

  // The bytes of the file at path, as on disk: path is Folder() + a name; the name itself when
  // it is held, else the first held name in name order that equals it ignoring ASCII case.
  // Null when there is none (also for a path outside the folder).
  const std::string* Find(const std::string& path) const;

 private:
  std::string folder_;
  std::map<std::string, std::string> files_;  // name -> bytes, in name order
};

}  // namespace tw
