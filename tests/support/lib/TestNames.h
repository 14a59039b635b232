#pragma once

#include <string>

// A case's text as the name of a parameterised test: gtest allows only
// letters, digits and underscores.
inline std::string TestName(std::string text)
{
    for (char& c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    return text;
}
