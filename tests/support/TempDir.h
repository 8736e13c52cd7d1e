#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorlin::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of a name inside the folder, as UTF-8 text.
    std::string operator/(const std::string& name) const;
    // Writes a file (and its folders) inside the folder; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string MakeFolder(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& path);
bool Exists(const std::filesystem::path& path);
// Names in a folder, sorted.
std::vector<std::string> ListNames(const std::filesystem::path& folder);

}  // namespace quorlin::test
