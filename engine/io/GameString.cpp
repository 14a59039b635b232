/*
 * Keeps each text in a calloc'd, NUL-terminated buffer that one string object owns alone, so
 * copying duplicates the bytes. A text without characters may be a null pointer or a one-byte
 * buffer, and the comparisons and Concat treat both alike. The length is cached beside the buffer;
 * Read leaves it at -1 for GetLength to count later. In files the text is a 4-byte length and its
 * bytes.
 */
#include "engine/io/GameString.h"

#include "engine/io/GameFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{
// The buffer is zero-filled and one byte longer than the text, which supplies the terminator. Null
// when the allocation fails.
char* CopyText(const char* text, size_t length)
{
    char* buffer = static_cast<char*>(std::calloc(length + 1, 1));
    if (buffer && length > 0)
        std::memcpy(buffer, text, length);
    return buffer;
}

// Points into the given text, so the result lives only as long as that text. "Data\Art/a.kvt"
// gives "a.kvt"; a text ending in a separator gives "".
const char* FileNamePart(const char* text)
{
    if (!text)
        return "";
    const char* name = text;
    for (const char* p = text; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

bool EqualNoCase(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    // With equal lengths settled here, the loop below can stop on the terminator of a alone.
    if (std::strlen(a) != std::strlen(b))
        return false;
    // tolower is undefined for negative values, so the characters go through unsigned char first.
    for (; *a; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return true;
}
} // namespace

CGameString::CGameString() = default;

CGameString::CGameString(const char* text)
{
    Assign(text);
}

CGameString::CGameString(const CGameString& other)
{
    Assign(other);
}

CGameString& CGameString::operator=(const CGameString& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

CGameString::~CGameString()
{
    std::free(m_text);
}

void CGameString::Assign(const char* text)
{
    // The source may be our own buffer (s.Assign(s.CStr())): copy first.
    char* copy = text ? CopyText(text, std::strlen(text)) : nullptr;
    std::free(m_text);
    m_text = copy;
    m_length = copy ? static_cast<int32_t>(std::strlen(copy)) : 0;
}

void CGameString::Assign(const CGameString& other)
{
    Assign(other.m_text);
}

int32_t CGameString::GetLength() const
{
    if (!m_text)
        return 0;
    if (m_length == -1)
        m_length = static_cast<int32_t>(std::strlen(m_text));
    return m_length;
}

void CGameString::Clear()
{
    std::free(m_text);
    m_text = nullptr;
    m_length = 0;
}

bool CGameString::Equals(const char* text) const
{
    return std::strcmp(m_text ? m_text : "", text ? text : "") == 0;
}

bool CGameString::EqualsNoCase(const char* text) const
{
    return EqualNoCase(m_text, text);
}

CGameString CGameString::Concat(const char* text) const
{
    size_t own = m_text ? std::strlen(m_text) : 0;
    size_t more = text ? std::strlen(text) : 0;
    CGameString result;
    // Two empty parts give a string with a null buffer, not a one-byte one.
    if (own + more == 0)
        return result;
    char* buffer = static_cast<char*>(std::calloc(own + more + 1, 1));
    if (own)
        std::memcpy(buffer, m_text, own);
    if (more)
        std::memcpy(buffer + own, text, more);
    result.m_text = buffer;
    result.m_length = static_cast<int32_t>(own + more);
    return result;
}

CGameString CGameString::Concat(const CGameString& other) const
{
    return Concat(other.m_text);
}

CGameString CGameString::Concat(char c) const
{
    const char text[2] = {c, 0};
    return Concat(text);
}

void CGameString::Substring(int32_t start, int32_t end)
{
    if (!m_text)
        return;
    int32_t length = GetLength();
    // The limits are applied in this order: on "abcdef", (2, -1) keeps "cdef", while (9, 12) has
    // its end cut to 6 and then its start pulled back to 6, which leaves an empty text.
    if (end == -1 || end > length)
        end = length;
    if (start < 0)
        start = 0;
    if (end < start)
        start = end;
    if (start > length)
        start = end = length;
    // The source lies inside the old buffer, so it is copied before that buffer is freed.
    char* copy = CopyText(m_text + start, static_cast<size_t>(end - start));
    std::free(m_text);
    m_text = copy;
    m_length = end - start;
}

CGameString CGameString::GetFileName() const
{
    if (!m_text)
        return CGameString();
    return CGameString(FileNamePart(m_text));
}

bool CGameString::EqualsFileNameNoCase(const char* text) const
{
    // Both sides lose their folders: "Data\A.kvt" equals "art/a.KVT".
    return EqualNoCase(FileNamePart(m_text), FileNamePart(text));
}

bool CGameString::Write(CGameFile& file) const
{
    int32_t length = GetLength();
    if (!file.Write(&length, 4))
        return false;
    if (length > 0 && !file.Write(m_text, static_cast<size_t>(length)))
        return false;
    return true;
}

bool CGameString::Read(CGameFile& file)
{
    Clear();
    int32_t length = 0;
    if (!file.Read(&length, 4))
        return false;
    // A zero or negative length counts as an empty text and a successful read.
    if (length < 1)
        return true;
    // A corrupt length must not make us allocate more than the file holds.
    long position = file.Tell();
    long size = file.Size();
    if (position < 0 || size < position || static_cast<long>(length) > size - position)
        return false;
    m_text = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
    if (!m_text)
        return false;
    // The stored length counts bytes, and a zero byte among them ends the text sooner, so the
    // length is left to be counted from the buffer.
    m_length = -1;
    return file.Read(m_text, static_cast<size_t>(length));
}
