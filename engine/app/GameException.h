#pragma once

#include <string>

// The one exception type of the game: where a fatal error was raised and
// why.  Thrown only after the application manager has shut its devices
// down; caught only by main.
class QRNGameException
{
public:
    QRNGameException(const char* sourceFile, int line, const char* text);
    QRNGameException(const QRNGameException& other) = default;
    ~QRNGameException();

    // "Exception Occured!\nFile: %s\nLine: %d\nDescription: '%s'\n", cut to
    // fit a buffer of the given size (256 in the report).
    void Format(char* buffer, size_t size) const;

    // Debugger output, the log, then a message box captioned "Game
    // Exception"; returns when the box is closed.
    void Report(int messageBoxType) const;

    const std::string& SourceFile() const { return m_sourceFile; }
    int Line() const { return m_line; }
    const std::string& Description() const { return m_description; }

    // The message box; tests replace it so no real box ever opens.
    using MessageBoxHook = void (*)(const char* caption, const char* text, int type);
    static void SetMessageBoxHook(MessageBoxHook hook);

private:
    std::string m_sourceFile;
    int m_line;
    std::string m_description;
};
