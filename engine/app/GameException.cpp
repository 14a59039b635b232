/*
 * Carries a fatal error's source position and reason, and reports them as one text to the
 * debugger, the log file and a message box.
 */
#include "engine/app/GameException.h"

#include "engine/app/GameTrace.h"
#include "engine/app/LogFile.h"
#include "platform/MessageBox.h"

#include <cstdio>

namespace
{
void PlatformMessageBox(const char* caption, const char* text, int)
{
    platform::ShowMessageBox(caption, text);
}

QRNGameException::MessageBoxHook g_messageBoxHook = PlatformMessageBox;
} // namespace

// Null pointers are replaced first, since building a std::string from null is undefined.
QRNGameException::QRNGameException(const char* sourceFile, int line, const char* text)
    : m_sourceFile(sourceFile ? sourceFile : ""),
      m_line(line),
      m_description(text ? text : "Unspecified Error!")
{
}

QRNGameException::~QRNGameException() = default;

void QRNGameException::Format(char* buffer, size_t size) const
{
    std::snprintf(buffer, size, "Exception Occured!\nFile: %s\nLine: %d\nDescription: '%s'\n",
                  m_sourceFile.c_str(), m_line, m_description.c_str());
}

void QRNGameException::Report(int messageBoxType) const
{
    // At most 255 characters fit, so a long description loses its end and the closing quote.
    char text[256];
    Format(text, sizeof text);
    DebugOutput(text);
    DebugOutput("\r\n");
    CLogFile::Write(text);
    g_messageBoxHook("Game Exception", text, messageBoxType);
}

void QRNGameException::SetMessageBoxHook(MessageBoxHook hook)
{
    // Null puts the platform box back, so Report can call the hook unchecked.
    g_messageBoxHook = hook ? hook : PlatformMessageBox;
}
