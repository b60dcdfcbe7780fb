/*
 * Ties a directory's lifetime to an object on the stack: the constructor creates it, the helpers
 * put files beneath it and hand back their full paths, and the destructor deletes the tree.
 */
#pragma once
// A scratch folder for one test, made under the system temp folder and
// removed with its contents when the test ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class CTempDir {
public:
  CTempDir() {
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/sarvok-test-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    sPath = d ? d : "/tmp";
  }
  ~CTempDir() {
    // With an error_code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(sPath, ec);
  }
  const std::string& Path() const { return sPath; }
  std::string File(const std::string& name) const { return sPath + "/" + name; }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::string p = File(name);
    // An ofstream creates no folders, so "a/b.bin" needs "a" made first.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  std::string WriteText(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

private:
  std::string sPath;
};
