/*
 * Posts forms to a small server on the loopback address and checks the result code, the buffers
 * and, where it matters, what reached the server. A test starts a LoopbackHttpServer whose options
 * choose how it behaves, builds a request for its port with PostTo, and lets the session's Post
 * fill the buffers of a GuardedAnswer. The server has to be running first, since the request needs
 * its port. Covered are cut bodies, overlong headers, time-outs, cancelling from another thread,
 * TLS and bad addresses.
 */
#include "platform/HttpSession.h"
#include "tests/support/lib/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Answer buffers with guard bytes behind them, to see nothing lands there.
struct GuardedAnswer
{
    static constexpr size_t Guard = 64;

    // The vectors are longer than the capacities told to the session, so a write past a capacity
    // lands in the '#' bytes instead of foreign memory and can be seen afterwards.
    GuardedAnswer(size_t bodyCapacity, size_t headersCapacity)
        : body(bodyCapacity + Guard, '#'), headers(headersCapacity + Guard, '#')
    {
        // The answer points into this object's own vectors. Resizing them, or copying the object,
        // would leave an answer that points at the wrong storage.
        answer.body = body.data();
        answer.bodyCapacity = bodyCapacity;
        answer.headers = headers.data();
        answer.headersCapacity = headersCapacity;
    }

    // Looks from each capacity to the end of its vector; a single changed byte there fails the
    // check.
    bool GuardsIntact() const
    {
        for (size_t i = answer.bodyCapacity; i < body.size(); ++i)
            if (body[i] != '#')
                return false;
        for (size_t i = answer.headersCapacity; i < headers.size(); ++i)
            if (headers[i] != '#')
                return false;
        return true;
    }

    std::vector<char> body;
    std::vector<char> headers;
    platform::HttpAnswer answer;
};

class HttpSessionTest : public ::testing::Test
{
protected:
    // libcurl takes proxies from the environment. This keeps a proxy set on the machine from
    // catching the posts meant for the loopback server.
    void SetUp() override { ::setenv("NO_PROXY", "127.0.0.1,localhost", 1); }

    // A request every test can start from and then change. The body points at a constant string,
    // so it stays valid for as long as any copy of the request.
    static platform::HttpPostRequest PostTo(int port, bool secure = false)
    {
        platform::HttpPostRequest request;
        request.secure = secure;
        request.host = "127.0.0.1";
        request.port = port;
        request.path = "/p";
        request.userAgent = "test";
        request.body = Body;
        request.bodySize = std::strlen(Body);
        // Long enough that a busy machine's slow handshake or answer still
        // arrives; the tests of the bounds set short ones.
        request.timeouts = {10000, 10, 30000};
        return request;
    }

    static constexpr const char* Body = "form";
    platform::HttpSession m_session;
};

TEST_F(HttpSessionTest, BuffersKeepWhatFitsAndNothingBeyond)
{
    {
        SCOPED_TRACE("a body longer than its buffer is cut, and the post succeeds");
        LoopbackHttpServer server({"--body-size", "5000"});
        ASSERT_TRUE(server.IsRunning());
        GuardedAnswer out(10, 1000);
        EXPECT_EQ(m_session.Post(PostTo(server.Port()), out.answer), platform::HttpErrorNone);
        // Ten bytes hold nine characters and the closing zero; the size counts the characters
        // alone.
        EXPECT_EQ(out.answer.bodySize, 9u);
        EXPECT_STREQ(out.body.data(), "012345678");
        EXPECT_TRUE(out.GuardsIntact());
    }
    {
        SCOPED_TRACE("headers longer than their buffer fail the post");
        LoopbackHttpServer server({"--body-size", "10"});
        ASSERT_TRUE(server.IsRunning());
        GuardedAnswer out(100, 20);
        EXPECT_EQ(m_session.Post(PostTo(server.Port()), out.answer), platform::HttpErrorWriteFailed);
        // Headers are kept by whole lines. The status line is 17 characters, 18 with its zero, and
        // fits in 20; the next line does not, so it is left out entirely and the post fails.
        EXPECT_STREQ(out.headers.data(), "HTTP/1.0 200 OK\r\n");
        EXPECT_TRUE(out.GuardsIntact());
    }
}

// Each way a server can hold a post ends at the bound that covers it.
TEST_F(HttpSessionTest, StalledServersEndAtTheirTimeOut)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> server;
        // In order: the connect bound in milliseconds, the low-speed bound in seconds, and the
        // bound on the whole post in milliseconds.
        platform::HttpTimeouts timeouts;
        // The lower limit sits just under the bound being tested and shows that the post really
        // waited for it instead of failing at once. The upper limit leaves slack for a slow
        // machine but stays below the 30 second cap of the first two cases.
        double atLeast;
        double atMost;
    };
    const Case cases[] = {
        // The handshake is never answered.
        {"connect", {"--mode", "backlog"}, {1000, 0, 30000}, 0.9, 5.0},
        // libcurl averages its speed over the last five seconds, so the
        // request's own bytes keep it above the limit for a while.
        {"low speed", {"--mode", "silent"}, {1000, 1, 30000}, 0.9, 15.0},
        // Five bytes a second pass the low-speed check forever.
        {"overall cap", {"--mode", "trickle", "--interval", "0.2"}, {1000, 1, 2000}, 1.9, 6.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server(c.server);
        ASSERT_TRUE(server.IsRunning());
        platform::HttpPostRequest request = PostTo(server.Port());
        request.timeouts = c.timeouts;
        GuardedAnswer out(1000, 1000);
        // The steady clock is not moved by changes to the system time, which would spoil the
        // measured span.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(m_session.Post(request, out.answer), platform::HttpErrorTimedOut);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LE(seconds, c.atMost);
    }
}

// Another thread's flag ends a post that a server holds, long before any
// bound would; a flag set before the post keeps it from connecting.
TEST_F(HttpSessionTest, TheCancelFlagEndsAWaitingPost)
{
    for (const char* mode : {"silent", "trickle", "backlog"})
    {
        SCOPED_TRACE(mode);
        LoopbackHttpServer server({"--mode", mode});
        ASSERT_TRUE(server.IsRunning());
        platform::HttpPostRequest request = PostTo(server.Port());
        // Every bound lies far above the one second allowed below, so a post that ends in time was
        // ended by the flag.
        request.timeouts = {20000, 20, 30000};
        std::atomic<bool> cancel{false};
        request.cancel = &cancel;
        GuardedAnswer out(1000, 1000);
        // The wait gives Post time to connect or get stuck before the flag is set. The lower limit
        // of 0.25 seconds then proves it was still held at that point.
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(m_session.Post(request, out.answer), platform::HttpErrorCancelled);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The thread must be joined before it and the flag it refers to leave scope; destroying a
        // joinable thread ends the program. The check before this is an EXPECT, so a failure
        // cannot return past the join.
        canceller.join();
        EXPECT_GE(seconds, 0.25);
        EXPECT_LE(seconds, 1.0);
        EXPECT_TRUE(out.GuardsIntact());
    }
    {
        SCOPED_TRACE("set before the post");
        LoopbackHttpServer server({"--mode", "sniff"});
        ASSERT_TRUE(server.IsRunning());
        platform::HttpPostRequest request = PostTo(server.Port());
        std::atomic<bool> cancel{true};
        request.cancel = &cancel;
        GuardedAnswer out(100, 100);
        EXPECT_EQ(m_session.Post(request, out.answer), platform::HttpErrorCancelled);
        // Bytes already on their way would need a moment to be recorded, so the empty record is
        // read only after a pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(server.Recorded(), "");
    }
    {
        SCOPED_TRACE("a flag left clear changes nothing");
        LoopbackHttpServer server({"--body", "ok"});
        ASSERT_TRUE(server.IsRunning());
        platform::HttpPostRequest request = PostTo(server.Port());
        std::atomic<bool> cancel{false};
        request.cancel = &cancel;
        GuardedAnswer out(100, 100);
        EXPECT_EQ(m_session.Post(request, out.answer), platform::HttpErrorNone);
        EXPECT_STREQ(out.body.data(), "ok");
    }
}

// A server that merely records shows what the client sends first. The post is expected to fail;
// the bytes are what count.
TEST_F(HttpSessionTest, SecurePostsSpeakTlsFirst)
{
    LoopbackHttpServer server({"--mode", "sniff"});
    ASSERT_TRUE(server.IsRunning());
    GuardedAnswer out(100, 100);
    EXPECT_NE(m_session.Post(PostTo(server.Port(), true), out.answer), platform::HttpErrorNone);
    std::string first = server.Recorded();
    // An ASSERT, because the next check reads the first character.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], '\x16') << "a TLS handshake record, not the request in clear";
    EXPECT_EQ(first.find("POST"), std::string::npos);
}

// The server does speak TLS here, but its certificate is not one the session accepts. The post
// must stop at the handshake, before the form is sent.
TEST_F(HttpSessionTest, AnUnverifiedCertificateStopsTheSecurePost)
{
    LoopbackHttpServer server({"--mode", "tls", "--body", "ok"});
    ASSERT_TRUE(server.IsRunning());
    GuardedAnswer out(100, 100);
    EXPECT_EQ(m_session.Post(PostTo(server.Port(), true), out.answer), platform::HttpErrorPeerNotVerified);
    EXPECT_EQ(server.Recorded(), "") << "nothing may reach a server that was not verified";
    EXPECT_EQ(out.answer.bodySize, 0u);
}

// Ports 0 and 70000 lie outside 1 to 65535. No server is started, and the error must be the one
// for a bad address rather than one from a failed connection.
TEST_F(HttpSessionTest, BadAddressesFailBeforeConnecting)
{
    GuardedAnswer out(100, 100);
    platform::HttpPostRequest request = PostTo(0);
    EXPECT_EQ(m_session.Post(request, out.answer), platform::HttpErrorBadAddress);
    request.port = 70000;
    EXPECT_EQ(m_session.Post(request, out.answer), platform::HttpErrorBadAddress);
    // Starts from a fresh request with a valid port, so the empty host is the one thing wrong with
    // it.
    request = PostTo(80);
    request.host.clear();
    EXPECT_EQ(m_session.Post(request, out.answer), platform::HttpErrorBadAddress);
}
} // namespace
