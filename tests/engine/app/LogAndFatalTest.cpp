/*
 * Checks where log lines, traces, exception reports and fatal errors go, and how long texts are
 * cut. Hooks send the debug output and the message box into globals, while the log file is read
 * back from a temporary folder, so each destination can be compared on its own. The fatal tests
 * count calls of a shutdown hook to show that it runs on the main thread before the exception is
 * caught, and not on a worker.
 */
#include "engine/app/GameException.h"
#include "engine/app/GameTrace.h"
#include "engine/app/LogFile.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
// The hooks are plain functions without an object to write to, so what they capture lives in
// globals.
std::string g_debugOutput;
std::string g_boxCaption;
std::string g_boxText;
int g_boxes = 0;

void CaptureDebugOutput(const char* text) { g_debugOutput += text; }
void CaptureBox(const char* caption, const char* text, int)
{
    ++g_boxes;
    g_boxCaption = caption;
    g_boxText = text;
}

std::string FileText(const std::string& path)
{
    std::vector<unsigned char> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

class LogAndFatal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The debug output is appended to and the boxes are counted, so both must start fresh for
        // each test. The caption and text are simply overwritten by the next box.
        g_debugOutput.clear();
        g_boxes = 0;
        SetDebugOutputHook(CaptureDebugOutput);
        QRNGameException::SetMessageBoxHook(CaptureBox);
        ClearPendingFatal();
    }
    void TearDown() override
    {
        SetDebugOutputHook(nullptr);
        QRNGameException::SetMessageBoxHook(nullptr);
        ClearPendingFatal();
    }
    TempFolder folder;
};

TEST_F(LogAndFatal, LinesReachTheDiskAsWrittenAndAStartEmptiesTheLog)
{
    std::string path = folder.File("GameLog.txt");
    {
        CLogFile log(path.c_str());
        GameLogText("first\n");
        GameLog("Loading Level %d\r\n", 3);
        // Flushed line by line: another reader sees it before the log closes.
        EXPECT_EQ(FileText(path), "first\nLoading Level 3\r\n");
    }
    EXPECT_EQ(g_pLogFile, nullptr) << "later static destructors must find no log";
    GameLogText("after close\n"); // harmless
    {
        // Opening the same path again drops the first run's lines, so the file holds just the
        // second run while the debug output keeps everything, including the line written with no
        // log open.
        CLogFile log(path.c_str());
        GameLogText("second run\n");
    }
    EXPECT_EQ(FileText(path), "second run\n");
    EXPECT_EQ(g_debugOutput, "first\nLoading Level 3\r\nafter close\nsecond run\n");
}

TEST_F(LogAndFatal, TraceFormatAndReleaseLine)
{
    std::string path = folder.File("GameLog.txt");
    CLogFile log(path.c_str());
    GameTrace("KVSprite", 133, "Failed To Blit surface[%s]!", "ship");
    // This line goes to the debug output only: the file checked below holds the trace and nothing
    // after it.
    TraceReleaseIncomplete();
    EXPECT_EQ(FileText(path), "GAME_TRACE -- FILE:'KVSprite' LINE:133 -- Failed To Blit surface[ship]!\n");
    EXPECT_EQ(g_debugOutput, "GAME_TRACE -- FILE:'KVSprite' LINE:133 -- Failed To Blit surface[ship]!\n"
                             "Releasing an object was not completed!\n");
}

TEST_F(LogAndFatal, ALongTraceIsCutToItsBufferKeepingItsLineEnd)
{
    std::string path = folder.File("GameLog.txt");
    CLogFile log(path.c_str());
    // The 300 letters make the trace far longer than its limit. What remains is 254 characters and
    // a line feed, 255 in all.
    GameTrace("KVSprite", 133, "Failed To Blit surface[%s]!", std::string(300, 'x').c_str());
    GameLogText("next line\n");
    std::string text = FileText(path);
    // The 10 is the length of "next line" with its line feed. The cut trace fills indexes 0 to
    // 254, so the line feed sits at 254 and the next line starts at 255.
    ASSERT_EQ(text.size(), 255u + 10u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("GAME_TRACE -- FILE:'KVSprite' LINE:133 -- Failed To Blit surface[xxx", 0), 0u);
    EXPECT_EQ(text.substr(254), "\nnext line\n");
}

TEST_F(LogAndFatal, ReportGoesToDebuggerLogAndBox)
{
    std::string path = folder.File("GameLog.txt");
    CLogFile log(path.c_str());
    QRNGameException error("VexorApplicationManager", 87, "File 2DArt.kvt Not Found!");
    error.Report(0);
    const std::string text = "Exception Occured!\nFile: VexorApplicationManager\nLine: 87\n"
                             "Description: 'File 2DArt.kvt Not Found!'\n";
    // The debugger gets an extra carriage return and line feed after the report. The log and the
    // box get the bare text.
    EXPECT_EQ(g_debugOutput, text + "\r\n");
    EXPECT_EQ(FileText(path), text);
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(g_boxCaption, "Game Exception");
    EXPECT_EQ(g_boxText, text);
}

TEST_F(LogAndFatal, ReportTextIsCutToItsBuffer)
{
    QRNGameException unspecified("Level", 1, nullptr);
    // A null description is replaced by a fixed text instead of being read.
    EXPECT_EQ(unspecified.Description(), "Unspecified Error!");

    QRNGameException longOne("Texture", 444, std::string(400, 'x').c_str());
    longOne.Report(0);
    // With 400 letters the report is cut at 255 characters. Unlike a long trace, nothing here
    // requires the closing quote or line end to survive.
    EXPECT_EQ(g_boxText.size(), 255u);
    EXPECT_EQ(g_boxText.rfind("Exception Occured!\nFile: Texture\nLine: 444\nDescription: 'xxx", 0), 0u);
}

int g_shutdowns = 0;
void CountShutdown() { ++g_shutdowns; }

TEST_F(LogAndFatal, FatalShutsDownThenThrows)
{
    g_shutdowns = 0;
    SetFatalShutdownHook(CountShutdown);
    // Caught by hand rather than with EXPECT_THROW, so that the fields of the exception can be
    // checked.
    try
    {
        GameFatal("KVSprite", 460, "CKVSprite:: Unable to find Sprite: '%s'", "kesvlogo");
        FAIL() << "GameFatal returned";
    }
    catch (const QRNGameException& error)
    {
        // The count is already 1 when the handler runs, which proves that the shutdown came before
        // the throw.
        EXPECT_EQ(g_shutdowns, 1);
        EXPECT_EQ(error.SourceFile(), "KVSprite");
        EXPECT_EQ(error.Line(), 460);
        EXPECT_EQ(error.Description(), "CKVSprite:: Unable to find Sprite: 'kesvlogo'");
    }
    SetFatalShutdownHook(nullptr);
}

TEST_F(LogAndFatal, FatalOnAWorkerIsRaisedOnTheMainThread)
{
    g_shutdowns = 0;
    SetFatalShutdownHook(CountShutdown);
    // The exception has to be caught inside the thread function, since one that escapes a
    // std::thread ends the whole process.
    std::thread worker([] {
        try
        {
            GameFatal("GameManager", 12, "Game was unable to load level!");
        }
        catch (const QRNGameException&)
        {
            // The worker only unwinds.
        }
    });
    // Joining first makes the worker's effects visible here, so the count and the pending fatal
    // can be read without a race.
    worker.join();
    EXPECT_EQ(g_shutdowns, 0) << "no shutdown off the main thread";
    ASSERT_TRUE(HasPendingFatal());
    try
    {
        // Raising on this thread does what the worker could not: it runs the shutdown once, throws
        // the stored description and clears the pending state.
        RaisePendingFatal();
        FAIL() << "nothing raised";
    }
    catch (const QRNGameException& error)
    {
        EXPECT_EQ(g_shutdowns, 1);
        EXPECT_EQ(error.Description(), "Game was unable to load level!");
    }
    EXPECT_FALSE(HasPendingFatal());
    // With nothing pending the call must return normally. A throw here would fail the test.
    RaisePendingFatal(); // nothing left
    SetFatalShutdownHook(nullptr);
}
} // namespace
