#pragma once

#include <cstdint>

class CGameFile;

// The string type of the whole game: object, sprite and sound names, paths
// and every string field of the data files.  Stored in files as an int32
// length followed by the characters, without terminator.
class CGameString
{
public:
    CGameString();
    CGameString(const char* text);
    CGameString(const CGameString& other);
    CGameString& operator=(const CGameString& other);
    virtual ~CGameString();

    void Assign(const char* text);
    void Assign(const CGameString& other);

    // The text, or null for the empty string.
    char* GetBuffer() const { return m_text; }
    const char* CStr() const { return m_text; }
    int32_t GetLength() const;
    void Clear();

    bool Equals(const char* text) const;
    bool NotEquals(const char* text) const { return !Equals(text); }
    bool EqualsNoCase(const char* text) const;

    CGameString Concat(const char* text) const;
    CGameString Concat(const CGameString& other) const;
    CGameString Concat(char c) const;

    // Keeps [start, end) in place; end -1 means the end of the text.
    void Substring(int32_t start, int32_t end);

    // The part after the last '\' or '/'.
    CGameString GetFileName() const;
    bool EqualsFileNameNoCase(const char* text) const;

    bool Write(CGameFile& file) const;
    bool Read(CGameFile& file);

private:
    char* m_text = nullptr;
    // -1 = not counted yet (counted on the next GetLength).
    mutable int32_t m_length = 0;
};
