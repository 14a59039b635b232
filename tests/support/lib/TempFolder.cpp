/*
 * Gives tests a scratch folder tied to an object's lifetime, and reads and writes whole binary
 * files.
 */
#include "tests/support/lib/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "crestwing-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy. If it fails,
    // m_path stays empty and the destructor removes nothing.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()))
        m_path = buffer.data();
}

TempFolder::~TempFolder()
{
    if (!m_path.empty())
    {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    unsigned char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // fwrite returns 0 for zero-sized items, so empty content counts as written without calling
    // it.
    bool good = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && good;
}
