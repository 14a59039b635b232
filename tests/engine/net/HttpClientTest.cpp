/*
 * Checks the HTTP client byte for byte against a small server on the loopback address, along with
 * the helpers that split an address and choose a content type. A test starts the server with the
 * answer it should give, adds fields to a client, calls Request, and then compares what the server
 * recorded with what the client kept. The timeouts have to be set before Request, since they
 * decide how long a failing test can hang. The address and content type tests need neither server
 * nor client.
 */
#include "engine/net/HttpClient.h"
#include "engine/net/HttpContentType.h"
#include "engine/net/HttpUrl.h"
#include "tests/support/lib/LoopbackHttpServer.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
const platform::HttpTimeouts TestTimeouts = {10000, 10, 30000};
const char* const UserAgent = "DEDIZO(0.9/;p)";
// The header announces the boundary with two leading dashes, and the delimiter in the body puts
// two more in front, hence four here.
const std::string Part = "----MULTI-PARTS-FORM-DATA-BOUNDARY\r\n";
// The last delimiter has two more dashes at its end and then a lone CR without LF. That CR is part
// of the body and counts in Content-Length.
const std::string Closing = "----MULTI-PARTS-FORM-DATA-BOUNDARY--\r";

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy from the environment must not take loopback requests.
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        // Bounds short enough that a test that goes wrong fails within half
        // a minute, long enough that a busy machine's slow answer arrives.
        m_client->SetTimeouts(TestTimeouts);
    }

    // The request the server read, split at the blank line.
    static void SplitRequest(const std::string& request, std::string& head, std::string& body)
    {
        // The first blank line ends the request's headers. Later ones belong to the parts of the
        // body, so searching from the back would split at the wrong place.
        size_t end = request.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos) << request;
        head = request.substr(0, end + 4);
        body = request.substr(end + 4);
    }

    std::unique_ptr<CHttpClient> m_client = std::make_unique<CHttpClient>();
};

TEST_F(HttpClientTest, TextFieldsGoOutAsOneMultipartPost)
{
    LoopbackHttpServer server({"--body", "ok"});
    ASSERT_TRUE(server.IsRunning());
    m_client->AddField("a", "1", false);
    m_client->AddField("b", "2", false);
    ASSERT_TRUE(m_client->Request(server.Url("/scores/hiscoreupdater.php").c_str(), 3, UserAgent));
    EXPECT_STREQ(m_client->GetBody(), "ok");

    // Each part is 36 bytes of delimiter and 47 of header, value and line ends, and the closing
    // delimiter is 37, so the body is 2 * 83 + 37 = 203 bytes long.
    const std::string body = Part + "Content-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" +
                             Part + "Content-Disposition: form-data; name=\"b\"\r\n\r\n2\r\n" + Closing;
    // Host and User-Agent are the library's lines; ours follow in this order.
    const std::string head = "POST /scores/hiscoreupdater.php HTTP/1.0\r\n"
                             "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"
                             "User-Agent: DEDIZO(0.9/;p)\r\n"
                             "Accept: */*\r\n"
                             "Content-Type: multipart/form-data; boundary=--MULTI-PARTS-FORM-DATA-BOUNDARY\r\n"
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    // Comparing the whole request also fixes the order of the header lines and shows that nothing
    // follows the closing delimiter.
    EXPECT_EQ(server.Recorded(), head + body);
}

TEST_F(HttpClientTest, FileFieldsCarryTheFileOrOnlyTheirHeader)
{
    TempFolder folder;
    // More than one 1024-byte block, with NULs, CRs and LFs among the bytes.
    std::string bytes;
    // 1300 bytes are one block of 1024 and a rest of 276, so both a full and a partial block are
    // copied. The values run through 0 to 255 five times, and text handling that stops at a NUL
    // would cut the file at its first byte.
    for (int i = 0; i < 1300; ++i)
        bytes += static_cast<char>(i % 256);
    const std::string shot = folder.File("shot.PNG");
    ASSERT_TRUE(WriteWholeFile(shot, std::vector<unsigned char>(bytes.begin(), bytes.end())));
    const std::string missing = folder.File("missing.txt");

    LoopbackHttpServer server({"--body", "ok"});
    ASSERT_TRUE(server.IsRunning());
    m_client->AddField("picture", shot.c_str(), true);
    // This file does not exist. Its part still goes out with a type taken from the name and an
    // empty content, and the request succeeds.
    m_client->AddField("notes", missing.c_str(), true);
    m_client->AddField("gameID", "1", false);
    ASSERT_TRUE(m_client->Request(server.Url("/up").c_str(), 3, UserAgent));

    std::string head, body;
    SplitRequest(server.Recorded(), head, body);
    EXPECT_EQ(body, Part + "Content-Disposition: form-data; name=\"picture\"; filename=\"" + shot +
                        "\"\r\nContent-Type: image/png\r\n\r\n" + bytes + "\r\n" +
                        Part + "Content-Disposition: form-data; name=\"notes\"; filename=\"" + missing +
                        "\"\r\nContent-Type: text/plain\r\n\r\n\r\n" +
                        Part + "Content-Disposition: form-data; name=\"gameID\"\r\n\r\n1\r\n" + Closing);
    EXPECT_NE(head.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, LongNamesAndValuesAreCutToTheirFields)
{
    LoopbackHttpServer server({"--body", "ok"});
    ASSERT_TRUE(server.IsRunning());
    // 300 characters of name are cut to 255 and 2000 of value to 1023. The cut is silent: the
    // request still succeeds, and the part stays well formed around the shortened text.
    m_client->AddField(std::string(300, 'n').c_str(), std::string(2000, 'v').c_str(), false);
    ASSERT_TRUE(m_client->Request(server.Url("/").c_str(), 3, UserAgent));
    std::string head, body;
    SplitRequest(server.Recorded(), head, body);
    EXPECT_EQ(body, Part + "Content-Disposition: form-data; name=\"" + std::string(255, 'n') + "\"\r\n\r\n" +
                        std::string(1023, 'v') + "\r\n" + Closing);
}

TEST_F(HttpClientTest, AnAddressWithoutSchemeOrPathPostsToTheRoot)
{
    LoopbackHttpServer server({"--body", "ok"});
    ASSERT_TRUE(server.IsRunning());
    std::string url = "127.0.0.1:" + std::to_string(server.Port());
    // No field is added, so this also shows that an empty form can be posted.
    ASSERT_TRUE(m_client->Request(url.c_str(), 3, UserAgent));
    // rfind with position 0 looks at the start of the text alone, so this asks whether the request
    // begins with that line.
    EXPECT_EQ(server.Recorded().rfind("POST / HTTP/1.0\r\n", 0), 0u) << server.Recorded();
}

TEST(HttpUrlTest, SplitsSchemeHostPortAndPath)
{
    struct Case
    {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    };
    // A colon followed by a slash ends a scheme, even with one slash, so "h:/x" has the scheme h
    // and no host. Another colon before the first slash starts the port; after it, as in "h/a:b",
    // it is part of the path. The default port is 443 for https and 80 for the others, ftp
    // included. A port that is not a number gives 0, and one too large stops at 2147483647. A
    // missing path stays empty here, and the request turns it into "/".
    const Case cases[] = {
        {"http://scores.example/a/b", "http", "scores.example", 80, "/a/b"},
        {"scores.example:8080/x", "http", "scores.example", 8080, "/x"},
        {"https://scores.example", "https", "scores.example", 443, ""},
        {"https://scores.example:8443/p", "https", "scores.example", 8443, "/p"},
        {"http://h:81", "http", "h", 81, ""},
        {"ftp://h/file", "ftp", "h", 80, "/file"},
        {"h", "http", "h", 80, ""},
        {"h/a:b", "http", "h", 80, "/a:b"},
        {"h:x/y", "http", "h", 0, "/y"},
        {"h:/x", "h", "", 80, ""},
        {"h:99999999999999/x", "http", "h", 2147483647, "/x"},
        {"http:/", "http", "", 80, ""},
        {"", "http", "", 80, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        HttpUrl url = SplitHttpUrl(c.url);
        EXPECT_EQ(url.scheme, c.scheme);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.path, c.path);
    }
}

TEST(HttpContentTypeTest, ByExtensionInAnyCaseElseOctetStream)
{
    // The last dot counts, so "a.b.jpeg" is a JPEG. In "folder.d/file" the dot belongs to the
    // folder, and the file gets the default type.
    const std::pair<const char*, const char*> cases[] = {
        {"notes.txt", "text/plain"},
        {"Data\\shot.JPG", "image/jpeg"},
        {"a.b.jpeg", "image/jpeg"},
        {"x.png", "image/png"},
        {"x.gif", "image/gif"},
        {"x.bmp", "image/bmp"},
        {"x.htm", "text/html"},
        {"x.html", "text/html"},
        {"x.xml", "text/xml"},
        {"x.zip", "application/zip"},
        {"slot0.dat", "application/octet-stream"},
        {"x.unknown", "application/octet-stream"},
        {"noextension", "application/octet-stream"},
        {"folder.d/file", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases)
        EXPECT_STREQ(ContentTypeForFile(path), type) << path;
}

TEST_F(HttpClientTest, AnswersAreKeptWithinTheirBuffers)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> server;
        bool result;
        size_t bodyKept;
        // A false result does not imply an error code: an empty body fails with 0, and so does an
        // answer that breaks off before its body. One that breaks off after 8 of 100 bytes counts
        // as a success.
        int lastError;
    };
    const Case cases[] = {
        {"a long answer keeps its first 99 999 bytes", {"--body-size", "150000"}, true, 99999, 0},
        {"an answer of 99 999 bytes is whole", {"--body-size", "99999"}, true, 99999, 0},
        {"an empty body is a failure", {"--body-size", "0"}, false, 0, 0},
        {"an answer cut short keeps what arrived", {"--content-length", "100", "--body-size", "8"}, true, 8, 0},
        {"an answer cut short before its body is empty", {"--content-length", "100", "--body-size", "0"}, false, 0,
         0},
        {"the status is not looked at", {"--status", "HTTP/1.0 500 Internal Server Error", "--body-size", "5"}, true, 5, 0},
        {"headers that just fit", {"--header-total", "99999", "--body-size", "3"}, true, 3, 0},
        {"headers one byte too long", {"--header-total", "100000", "--body-size", "3"}, false, 0, 23},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server(c.server);
        ASSERT_TRUE(server.IsRunning());
        // Each case gets a fresh client, so no body or error carries over from the case before.
        // SetUp has set the timeouts of m_client alone, so they are set again here.
        CHttpClient client;
        client.SetTimeouts(TestTimeouts);
        client.AddField("gameID", "1", false);
        EXPECT_EQ(client.Request(server.Url("/hiscoreupdater.php").c_str(), 3, UserAgent), c.result);
        EXPECT_EQ(client.GetLastError(), c.lastError);
        // For the long answer this compares the first 99999 of 150000 bytes, and for the failed
        // cases it expects an empty body.
        EXPECT_EQ(std::string(client.GetBody()), LoopbackHttpServer::Pattern(c.bodyKept));
    }
}

TEST_F(HttpClientTest, RawHeadersEndWithTheBlankLine)
{
    LoopbackHttpServer server({"--body", "ok"});
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(m_client->Request(server.Url("/").c_str(), 3, UserAgent));
    EXPECT_STREQ(m_client->GetHeaders(), "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n");
}

TEST_F(HttpClientTest, ARefusedConnectionFailsWithItsCode)
{
    // Nothing listens on this port, so the connection is refused at once and the test does not
    // wait for a timeout.
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x";
    m_client->AddField("gameID", "1", false);
    EXPECT_FALSE(m_client->Request(url.c_str(), 3, UserAgent));
    EXPECT_EQ(m_client->GetLastError(), platform::HttpErrorCannotConnect);
    // After a failure the body is an empty string and not null, so callers can read it without a
    // check.
    EXPECT_STREQ(m_client->GetBody(), "");
}

TEST_F(HttpClientTest, OnlyTheMultipartMethodSendsAnything)
{
    LoopbackHttpServer server({"--body", "ok"});
    ASSERT_TRUE(server.IsRunning());
    for (int method : {0, 1, 2, 4})
        EXPECT_FALSE(m_client->Request(server.Url("/").c_str(), method, UserAgent)) << method;
    // The other methods are refused before anything reaches the server, not sent and then reported
    // as failed.
    EXPECT_EQ(server.Recorded(), "");
}

TEST_F(HttpClientTest, ASilentServerEndsTheRequestAtTheLowSpeedBound)
{
    LoopbackHttpServer server({"--mode", "silent"});
    ASSERT_TRUE(server.IsRunning());
    // The low speed bound drops to one second while the last bound stays at 30000. With libcurl's
    // five seconds of averaging the request should end after about six, so the limit of 15 leaves
    // slack for a slow machine and still shows that the last bound did not end it.
    m_client->SetTimeouts({1000, 1, 30000});
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_client->Request(server.Url("/").c_str(), 3, UserAgent));
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(m_client->GetLastError(), platform::HttpErrorTimedOut);
    // libcurl averages its speed over five seconds: the request's own bytes
    // hold it above the limit for that long.
    EXPECT_LT(seconds, 15.0);
    EXPECT_NE(server.Recorded(), "") << "the request should have been sent whole";
}

TEST_F(HttpClientTest, TwoClientsOnTwoThreadsKeepTheirOwnAnswers)
{
    LoopbackHttpServer first({"--body", "first"});
    LoopbackHttpServer second({"--body", "second"});
    ASSERT_TRUE(first.IsRunning() && second.IsRunning());
    auto other = std::make_unique<CHttpClient>();
    bool otherResult = false;
    // The worker alone touches other and otherResult until the join, so neither needs a lock. Its
    // result is checked on the main thread afterwards.
    std::thread worker([&] {
        other->AddField("f", "/nonexistent/a.png", true);
        otherResult = other->Request(second.Url("/").c_str(), 3, UserAgent);
    });
    // The two missing files have different extensions, so the content type in each recorded
    // request shows which client sent it.
    m_client->AddField("f", "/nonexistent/b.zip", true);
    EXPECT_TRUE(m_client->Request(first.Url("/").c_str(), 3, UserAgent));
    worker.join();
    EXPECT_TRUE(otherResult);
    EXPECT_STREQ(m_client->GetBody(), "first");
    EXPECT_STREQ(other->GetBody(), "second");
    EXPECT_NE(first.Recorded().find("Content-Type: application/zip\r\n"), std::string::npos);
    EXPECT_NE(second.Recorded().find("Content-Type: image/png\r\n"), std::string::npos);
}
} // namespace
