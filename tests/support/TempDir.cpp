#include "support/TempDir.h"

#include "common/NativePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace quorlin::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::mt19937_64 random(std::random_device{}());
    for (;;) {
        m_path = fs::temp_directory_path() / ("quorlin-test-" + std::to_string(random()));
        // False means the name is already taken, so another number is drawn; other failures throw.
        if (fs::create_directory(m_path))
            break;
    }
}

// A program that a test ran may hold the folder for a moment after it has ended: under Wine the
// current folder and the open files of a process are let go only after its handle has said that
// it ended (or was killed), and until then removing them is refused ("Access denied"). So the
// removal is tried again for a while; a folder that stays is a fault of the test.
TempDir::~TempDir()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code error;
    for (auto pause = std::chrono::milliseconds(5);;
         pause = std::min(2 * pause, std::chrono::milliseconds(200))) {
        fs::remove_all(m_path, error);
        if (!error || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
    }
    if (error)
        ADD_FAILURE() << "the test's folder " << Utf8Path(m_path) << " was left: " << error.message();
}

// Names are UTF-8 text, as the logic takes them; on Windows a plain std::string would be read in
// the ANSI code page instead. A name given with slashes is written with the platform's separator,
// as the programs write the paths they are given.
std::string TempDir::operator/(const std::string& name) const
{
    return Utf8Path((m_path / NativePath(name)).make_preferred());
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const fs::path path = (m_path / NativePath(name)).make_preferred();
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return Utf8Path(path);
}

std::string TempDir::MakeFolder(const std::string& name) const
{
    const fs::path path = (m_path / NativePath(name)).make_preferred();
    fs::create_directories(path);
    return Utf8Path(path);
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps line endings as they are. A file that cannot be opened reads as empty
    // text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::vector<std::string> ListNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(Utf8Path(entry.path().filename()));
    // The directory iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quorlin::test
