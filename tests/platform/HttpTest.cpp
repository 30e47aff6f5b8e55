/*
 * Runs fetch against a server on this machine and checks which answers are returned and which
 * become an error. Each path is given its behaviour by serve before it is requested, and await
 * turns the result into a value or an exception.
 */
#include "platform/web/Http.h"

#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/platform/LoopbackServer.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

TEST(Http, GivesAnyStatusButNoBrokenSlowOrLocalAnswer)
{
    LoopbackServer server;
    const QUrl localFile = QUrl::fromLocalFile(toText(makeFile(scratch("secret"))));
    server.serve("/busy", {.body = "später", .status = 503});
    // The redirect is followed and the 503 at its end returned as a plain response, without an
    // exception.
    server.serve("/moved", {.status = 307, .headers = {{"Location", "/busy"}}});
    // A server must not be able to lead a request to a local file.
    server.serve("/local", {.status = 302, .headers = {{"Location", localFile.toEncoded()}}});
    // Four bytes arrive where 99 are announced, so the answer counts as cut off.
    server.serve("/cut", {.body = "kurz", .headers = {{"Content-Length", "99"}}});
    server.serve("/slow", {.hangs = true});

    const HttpResponse response = await(fetch({.url = server.url("/moved")}));
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, "später");

    for (const QUrl &url : {localFile, server.url("/local"), server.url("/cut")})
        EXPECT_THROW(await(fetch({.url = url})), HttpError) << url.toString().toStdString();
    EXPECT_THAT(errorOf([&] {
                    await(fetch({.url = server.url("/slow"), .timeout = std::chrono::milliseconds(50)}));
                }),
                HasText("Zeitüberschreitung"));
    // With one hour for the first limit, only the total one can end this request.
    EXPECT_THAT(errorOf([&] {
                    await(fetch({.url = server.url("/slow"),
                                 .timeout = std::chrono::hours(1),
                                 .totalTimeout = std::chrono::milliseconds(50)}));
                }),
                HasText("Zeitüberschreitung"));
}

TEST(Http, SendsNothingToAServerWithAnUnknownCertificate)
{
    LoopbackServer server(LoopbackServer::untrustedTLS);
    EXPECT_THAT(errorOf([&] { await(fetch({.url = server.url("/")})); }),
                HasText("keine sichere Verbindung"));
    // The handshake fails before a request is sent, so the server has recorded none.
    EXPECT_TRUE(server.requests.empty());
}

} // namespace
} // namespace brumelo::test
