// The TLS socket's record state machine over the in-memory socket and a fake
// session: the handshake between the system's connect event and the connection's,
// records cut and joined by the network, plaintext that waits in the socket, a
// renegotiation, queued ciphertext, and the ways a link ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "doubles/fake_secure_session.h"
#include "doubles/memory_socket.h"
#include "platform/tls_socket.h"

namespace selk {

// GoogleTest finds this by argument-dependent lookup, so it stands in the event's own namespace
// and not in the unnamed one below. A failed comparison then prints the two numbers instead of raw
// bytes.
void PrintTo(SocketEvent e, std::ostream* out) { *out << "{" << e.event << ", " << e.error << "}"; }

namespace {

// Puts a TlsSocket between an in-memory network and the test, which plays both the system that
// reports events and the connection that reads and sends.
struct TlsFixture {
    MemorySocket plain;
    // Not owned: the session belongs to the TlsSocket. Null until the factory first runs, and set
    // anew for each session made.
    FakeSecureSession* session = nullptr;
    // Events the socket raises on its own, apart from those that filterEvent returns.
    std::vector<int> raised;
    // Declared last because it refers to the members above; it is made after them and destroyed
    // before them. The callbacks hold this, so a fixture must stay where it was built.
    TlsSocket tls{plain,
                  [this](std::string_view host) {
                      auto made = std::make_unique<FakeSecureSession>(host);
                      session = made.get();
                      return made;
                  },
                  [this](int event) { raised.push_back(event); }};

    // Up to the system's connect event: the opening token is out.
    SocketEvent start() {
        // The order is the connection's own: the name given to resolve is the one the session is
        // later made for.
        EXPECT_TRUE(tls.open());
        EXPECT_TRUE(tls.resolve("irc.example.net"));
        EXPECT_EQ(tls.connect(6697), 0);
        // The system's connect event starts the handshake. An event with number 0 comes back,
        // which means there is nothing to tell the connection yet.
        return tls.filterEvent({kSocketConnect, 0});
    }
    // The bytes arrive in chunks of the given size, each with its read event; the
    // events handed on, in order.
    std::vector<SocketEvent> arrive(const std::string& bytes, size_t chunk = 0) {
        std::vector<SocketEvent> out;
        // Zero stands for all the bytes in one piece. With no bytes the loop does not run, so a
        // chunk of 0 does no harm.
        if (chunk == 0) chunk = bytes.size();
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            plain.arrive(bytes.substr(at, chunk));
            SocketEvent e = tls.filterEvent({kSocketRead, 0});
            if (e.event != 0) out.push_back(e);
        }
        return out;
    }
    // Made: the handshake ran and what was sent is forgotten.
    void establish() {
        start();
        arrive(fakeRecord('H', "done"));
        ASSERT_TRUE(tls.established());
        // Handshake bytes and events are dropped so that a test sees only what it causes itself.
        plain.clearSent();
        raised.clear();
    }
    // What the connection reads, a receive of at most `span` bytes at a time, until
    // the socket has nothing more; the last result's error in `last`.
    std::string readAll(size_t span, int* last = nullptr) {
        std::string out;
        std::vector<char> buffer(span);
        // The bound keeps a socket that never runs dry from hanging the test.
        for (int guard = 0; guard < 100000; ++guard) {
            TransferResult r = tls.receive(buffer);
            // No bytes ends the reading for three reasons that only the error tells apart:
            // would-block, a real failure, or 0 for the orderly end of the link.
            if (r.bytes <= 0) {
                if (last) *last = r.error;
                break;
            }
            out.append(buffer.data(), static_cast<size_t>(r.bytes));
        }
        return out;
    }
    // What the connection sends, as the connection does: until it is refused.
    size_t sendAll(std::string_view text, int* last = nullptr) {
        size_t taken = 0;
        while (taken < text.size()) {
            // A send may take fewer bytes than offered, so each round offers the rest. If
            // everything is taken, last keeps the value it had.
            TransferResult r = tls.send(std::span<const char>(text.data() + taken, text.size() - taken));
            if (r.bytes <= 0) {
                if (last) *last = r.error;
                break;
            }
            taken += static_cast<size_t>(r.bytes);
        }
        return taken;
    }
};

TEST(TlsSocketHandshake, RunsBetweenTheSystemsConnectEventAndTheConnections) {
    TlsFixture f;
    EXPECT_EQ(f.start(), (SocketEvent{}));
    ASSERT_NE(f.session, nullptr);
    EXPECT_EQ(f.session->host, "irc.example.net");
    EXPECT_EQ(f.plain.connectedPort, 6697);
    // The opening token goes out on the connect event itself, before the peer has sent a byte.
    EXPECT_EQ(fakeOpenData(f.plain.sent), "<H:hello>");
    // Nothing is read or sent for the connection until the session is made.
    char buffer[16];
    // 10057 is Winsock's error for a socket that is not connected, which is how the link must look
    // until the handshake is done.
    EXPECT_EQ(f.tls.receive(buffer).error, 10057);
    EXPECT_EQ(f.tls.send(std::span<const char>("x", 1)).error, 10057);
    // A handshake record in the middle is answered on the wire, but the connection hears nothing
    // of it.
    EXPECT_TRUE(f.arrive(fakeRecord('H', "more")).empty());
    EXPECT_EQ(fakeOpenData(f.plain.sent), "<H:hello><H:again>");
    // Only the last handshake record releases the connect event that start held back.
    EXPECT_EQ(f.arrive(fakeRecord('H', "done")), (std::vector<SocketEvent>{{kSocketConnect, 0}}));
    EXPECT_EQ(fakeOpenData(f.plain.sent), "<H:hello><H:again><H:finished>");
    EXPECT_TRUE(f.tls.established());
    EXPECT_TRUE(f.raised.empty());
}

TEST(TlsSocketHandshake, BytesDribbledOneToSevenAtATimeGiveOneConnectAndEveryLine) {
    const std::string lines = ":srv NOTICE * :one\r\n:srv NOTICE * :two that is longer than a chunk\r\n";
    // The handshake's last record and the first data share reads at every cut.
    const std::string wire = fakeRecord('H', "more") + fakeRecord('H', "done") + fakeRecord('D', lines.substr(0, 30)) +
                             fakeRecord('D', lines.substr(30));
    // No chunk size may change the result: a record can be cut anywhere, even inside its header,
    // and one chunk can hold the end of one record and the start of the next.
    for (size_t chunk = 1; chunk <= 7; ++chunk) {
        SCOPED_TRACE(chunk);
        TlsFixture f;
        f.start();
        std::string read;
        std::vector<SocketEvent> handed;
        for (size_t at = 0; at < wire.size(); at += chunk) {
            f.plain.arrive(wire.substr(at, chunk));
            SocketEvent e = f.tls.filterEvent({kSocketRead, 0});
            // Data may have come in with the last handshake record. Then the connect event is
            // handed on and a read is raised as well, so reading starts at once.
            if (e.event == kSocketRead || (e.event == kSocketConnect && !f.raised.empty())) read += f.readAll(8);
            if (e.event != 0) handed.push_back(e);
        }
        // Raised reads are taken as the main window would.
        while (!f.raised.empty()) {
            // Cleared before reading, because readAll may raise a new event that the next round
            // has to see.
            f.raised.clear();
            read += f.readAll(8);
        }
        ASSERT_FALSE(handed.empty());
        EXPECT_EQ(handed.front(), (SocketEvent{kSocketConnect, 0}));
        // The connect event must come first and exactly once, however many pieces the handshake
        // took.
        EXPECT_EQ(std::count_if(handed.begin(), handed.end(), [](SocketEvent e) { return e.event == kSocketConnect; }), 1);
        EXPECT_EQ(read, lines);
    }
}

TEST(TlsSocketHandshake, AFailureIsTheConnectionsConnectErrorAndSendsNothingMore) {
    struct Case {
        const char* name;
        std::string bytes;     // what the peer sends after the opening token
        bool peerCloses;       // then the stream ends
        SocketEvent system;    // then this event, if any
        int error;
    };
    const Case cases[] = {
        {"refused", fakeRecord('H', "fail"), false, {}, static_cast<int>(kFakeHandshakeError)},
        {"not a handshake record", fakeRecord('D', "hi"), false, {}, static_cast<int>(kFakeHandshakeError)},
        {"stream ends", "", true, {}, kErrorTlsPeerClosed},
        {"stream ends in a record", fakeRecord('H', "done").substr(0, 4), true, {}, kErrorTlsPeerClosed},
        {"close event", "", false, {kSocketClose, 0}, kErrorTlsPeerClosed},
        {"reset", "", false, {kSocketRead, 0}, 10054},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsFixture f;
        f.start();
        // The opening token is forgotten, so the check for an empty wire below proves that nothing
        // followed it.
        f.plain.clearSent();
        std::vector<SocketEvent> handed;
        if (!c.bytes.empty()) handed = f.arrive(c.bytes);
        if (c.peerCloses) {
            f.plain.peerClosed = true;
            SocketEvent e = f.tls.filterEvent({kSocketRead, 0});
            if (e.event != 0) handed.push_back(e);
        }
        if (c.system.event != 0) {
            // The read event itself carries no error; the failure shows only when the TLS socket
            // then receives from the plain one.
            if (c.name == std::string("reset")) f.plain.receiveError = 10054;
            SocketEvent e = f.tls.filterEvent(c.system);
            if (e.event != 0) handed.push_back(e);
        }
        // Whatever event brought the bad news, the connection gets a single connect event with the
        // error, as if connecting had failed.
        EXPECT_EQ(handed, (std::vector<SocketEvent>{{kSocketConnect, c.error}}));
        EXPECT_EQ(f.tls.handshakeError(), c.error);
        EXPECT_FALSE(f.tls.established());
        EXPECT_EQ(f.plain.sent, "");
        char buffer[8];
        // After the failure a receive reports no bytes, and a send must give an error instead of
        // letting text out unencrypted.
        EXPECT_EQ(f.tls.receive(buffer).bytes, 0);
        EXPECT_NE(f.tls.send(std::span<const char>("x", 1)).error, 0);
    }
}

TEST(TlsSocketHandshake, SystemConnectErrorsAndEventsOfAPlainStateGoThroughUnchanged) {
    TlsFixture f;
    f.tls.open();
    f.tls.resolve("irc.example.net");
    // Without a connection there is nothing to secure: the error passes as it is and no opening
    // token is sent.
    EXPECT_EQ(f.tls.filterEvent({kSocketConnect, kErrorConnRefused}), (SocketEvent{kSocketConnect, kErrorConnRefused}));
    EXPECT_EQ(f.plain.sent, "");
    f.establish();
    // Once the session stands, a bare event with no bytes behind it reaches the connection
    // unchanged.
    for (SocketEvent e : {SocketEvent{kSocketRead, 0}, SocketEvent{kSocketWrite, 0}, SocketEvent{kSocketClose, 0}})
        EXPECT_EQ(f.tls.filterEvent(e), e);
}

TEST(TlsSocketReceive, PlaintextThatWaitsInTheSocketRaisesTheReadAgain) {
    struct Case {
        const char* name;
        std::vector<std::string> records;   // arrive in one system read
        size_t span;                        // what one receive asks for
    };
    const Case cases[] = {
        {"record longer than a receive", {"PRIVMSG #a :a long line of text\r\n"}, 10},
        {"two records in one read", {"PING :1\r\n", "PING :2\r\n"}, 100},
        {"many short records", {"a", "b", "c", "d\r\n", "e\r\n"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsFixture f;
        f.establish();
        std::string wire, expected;
        for (const std::string& r : c.records) {
            wire += fakeRecord('D', r);
            expected += r;
        }
        // However many records arrive together, the system reports them with one read event.
        EXPECT_EQ(f.arrive(wire), (std::vector<SocketEvent>{{kSocketRead, 0}}));
        std::vector<char> buffer(c.span);
        // One receive per read event, as the connection takes them: the system has
        // nothing more to say, so only the socket's own events lead to the rest.
        std::string read;
        // Read events still to be served, beginning with the system's one. Each raised event pays
        // for one more receive, so if the socket forgot to raise, the loop would end early and the
        // text would be short. The 33 bytes of the first case need at least four receives of 10.
        int events = 1;
        for (int guard = 0; events > 0 && guard < 1000; ++guard) {
            --events;
            TransferResult r = f.tls.receive(buffer);
            if (r.bytes > 0) read.append(buffer.data(), static_cast<size_t>(r.bytes));
            events += static_cast<int>(f.raised.size());
            f.raised.clear();
        }
        EXPECT_EQ(read, expected);
        EXPECT_FALSE(f.plain.hasIncoming());
        // With all the text delivered, a further receive must say would-block and raise nothing,
        // or the connection would be woken again and again for no data.
        EXPECT_EQ(f.tls.receive(buffer).error, kErrorWouldBlock);
        EXPECT_TRUE(f.raised.empty());
    }
}

TEST(TlsSocketReceive, ACutRecordWaitsForItsRestWithoutRaisingAnything) {
    TlsFixture f;
    f.establish();
    const std::string record = fakeRecord('D', "NOTICE me :hi\r\n");
    // Six bytes are only the start of the record. The second receive shows that asking again
    // neither loses them nor raises a read that could not be served.
    f.plain.arrive(record.substr(0, 6));
    char buffer[64];
    EXPECT_EQ(f.tls.receive(buffer).error, kErrorWouldBlock);
    EXPECT_EQ(f.tls.receive(buffer).error, kErrorWouldBlock);
    EXPECT_TRUE(f.raised.empty());
    // The rest is joined to the part already held, and the line comes out whole.
    f.plain.arrive(record.substr(6));
    EXPECT_EQ(f.readAll(64), "NOTICE me :hi\r\n");
}

TEST(TlsSocketReceive, TheEndOfTheLink) {
    struct Case {
        const char* name;
        std::string wire;
        bool peerCloses;
        int receiveError;
        std::string read;
        // The error of the receive that ends the reading: 0 is an orderly end, with or without a
        // close notify.
        int last;
    };
    const Case cases[] = {
        {"close notify after data", fakeRecord('D', "bye\r\n") + fakeRecord('C', ""), false, 0, "bye\r\n", 0},
        // The peer may close without telling: the end of the stream ends it as well.
        {"stream ends without close notify", fakeRecord('D', "bye\r\n"), true, 0, "bye\r\n", 0},
        {"a record that cannot be opened", fakeRecord('D', "ok\r\n") + fakeRecord('Z', "junk"), false, 0, "ok\r\n",
         kErrorTlsBadRecord},
        {"a record longer than any", std::string("D\xff\xff", 3) + std::string(kTlsRecordLimit, 'x'), false, 0, "",
         kErrorTlsBadRecord},
        {"system error", "", false, 10054, "", 10054},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsFixture f;
        f.establish();
        // The system hands a long stream over in reads of at most a record.
        for (size_t at = 0; at < c.wire.size(); at += 4096) f.plain.arrive(c.wire.substr(at, 4096));
        // Set only after the data has arrived, so the text that came before the end or the error
        // must still be delivered first.
        f.plain.peerClosed = c.peerCloses;
        f.plain.receiveError = c.receiveError;
        std::string read;
        int last = -1;
        for (int round = 0; round < 20; ++round) {
            read += f.readAll(64, &last);
            // Would-block only means that this round has nothing more, so it is tried again; any
            // other result is the end of the link.
            if (last != kErrorWouldBlock) break;
        }
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(last, c.last);
    }
}

// The room left in the system's buffer varies, so sealed records get cut at different places. The
// peer must still see the text once, complete and in order.
TEST(TlsSocketSend, SealsInPiecesAndQueuesWhatTheSystemDoesNotTake) {
    const std::string text = "PRIVMSG #chan :a line longer than one record\r\nPING :x\r\n";
    for (long room : {-1L, 0L, 1L, 5L, 19L, 40L}) {
        SCOPED_TRACE(room);
        TlsFixture f;
        f.establish();
        f.plain.room = room;
        size_t taken = 0;
        int last = 0;
        std::vector<SocketEvent> handed;
        for (int round = 0; round < 200 && taken < text.size(); ++round) {
            // Goes on from the first byte not yet taken. Offering a taken byte again would send it
            // twice, as the socket already holds its sealed form.
            taken += f.sendAll(std::string_view(text).substr(taken), &last);
            if (taken == text.size()) break;
            // A full system buffer may only delay the sender, not show up as a failure.
            EXPECT_EQ(last, kErrorWouldBlock);
            // Room again, and the system's write event.
            f.plain.room = 7;
            handed.push_back(f.tls.filterEvent({kSocketWrite, 0}));
        }
        EXPECT_EQ(taken, text.size());
        // Whatever still waits leaves on the write events.
        for (int round = 0; round < 200 && fakeOpenData(f.plain.sent) != text; ++round) {
            f.plain.room = 7;
            f.tls.filterEvent({kSocketWrite, 0});
        }
        EXPECT_EQ(fakeOpenData(f.plain.sent), text);
        // The raw bytes must not contain the readable text; only fakeOpenData brings it back.
        EXPECT_EQ(f.plain.sent.find("PRIVMSG"), std::string::npos);
        // When a write event reaches the connection, it must be the plain write event without an
        // error.
        for (SocketEvent e : handed) EXPECT_EQ(e, (SocketEvent{kSocketWrite, 0}));
    }
}

TEST(TlsSocketSend, AFailingSessionOrSystemIsAnError) {
    TlsFixture f;
    f.establish();
    f.session->failEncrypt = true;
    // A session that cannot seal gives the socket's own error, while an error of the system, as
    // below, comes through with its own number.
    EXPECT_EQ(f.tls.send(std::span<const char>("x", 1)).error, kErrorTlsBadRecord);
    // Switched off again so that the second failure can come only from the system's side.
    f.session->failEncrypt = false;
    f.plain.sendError = 10054;
    EXPECT_EQ(f.tls.send(std::span<const char>("x", 1)).error, 10054);
}

TEST(TlsSocketRenegotiation, HoldsSendsBackAndResumesThemAndTheReads) {
    TlsFixture f;
    f.establish();
    // The request comes with the start of the data behind the new handshake.
    f.arrive(fakeRecord('D', "before\r\n") + fakeRecord('N', "") + fakeRecord('H', "more"));
    // The line before the request is delivered first. Reading on then meets the request and the
    // handshake record behind it, which is answered on the wire.
    EXPECT_EQ(f.readAll(64), "before\r\n");
    EXPECT_FALSE(f.tls.established());
    EXPECT_EQ(fakeOpenData(f.plain.sent), "<H:again>");
    f.plain.clearSent();
    int last = 0;
    // No byte is taken, so the text stays with the caller, who has to offer it again. Sealing it
    // in the middle of the handshake is what must not happen.
    EXPECT_EQ(f.sendAll("PONG :x\r\n", &last), 0u);
    EXPECT_EQ(last, kErrorWouldBlock);
    EXPECT_EQ(f.plain.sent, "");
    f.raised.clear();
    // The handshake's end and data in one read: nothing for the connection but the
    // socket's own events.
    EXPECT_TRUE(f.arrive(fakeRecord('H', "done") + fakeRecord('D', "after\r\n")).empty());
    EXPECT_TRUE(f.tls.established());
    // One for the first handshake and one for the renegotiation, both in the same session object.
    EXPECT_EQ(f.session->handshakes, 2);
    // A read because data came in behind the handshake's end, and a write because a send had been
    // refused. Without the write event the connection would not know that it may send again.
    EXPECT_EQ(f.raised, (std::vector<int>{kSocketRead, kSocketWrite}));
    EXPECT_EQ(f.readAll(64), "after\r\n");
    EXPECT_EQ(f.sendAll("PONG :x\r\n"), 9u);
    // The handshake's last token has to leave before the text that was held back.
    EXPECT_EQ(fakeOpenData(f.plain.sent), "<H:finished>PONG :x\r\n");
}

TEST(TlsSocketRenegotiation, AFailedRenegotiationEndsTheLink) {
    TlsFixture f;
    f.establish();
    f.plain.arrive(fakeRecord('N', "") + fakeRecord('H', "fail"));
    char buffer[16];
    // On a link that already stood, a failed handshake ends the reading with an error instead of a
    // connect event, and the next receive reports no bytes.
    EXPECT_EQ(f.tls.receive(buffer).error, kErrorTlsBadRecord);
    EXPECT_EQ(f.tls.receive(buffer).bytes, 0);
    EXPECT_EQ(f.plain.sent, "");
}

TEST(TlsSocketLife, CloseAndReopenStartAFreshSession) {
    TlsFixture f;
    f.establish();
    // A record left unread on purpose: nothing of it may show up in the session made after close.
    f.plain.arrive(fakeRecord('D', "left over"));
    f.tls.close();
    EXPECT_FALSE(f.tls.isOpen());
    f.plain.incoming.clear();
    f.plain.clearSent();
    EXPECT_EQ(f.start(), (SocketEvent{}));
    // The counter is 0 again because the pointer now refers to a new session whose handshake has
    // only begun.
    EXPECT_EQ(f.session->handshakes, 0);
    EXPECT_EQ(fakeOpenData(f.plain.sent), "<H:hello>");
    // The handshake's end and the first line arrive in one read, and the line must not be lost
    // while the connect event is handed on.
    f.arrive(fakeRecord('H', "done") + fakeRecord('D', "fresh\r\n"));
    EXPECT_EQ(f.readAll(64), "fresh\r\n");
}

TEST(TlsSocketLife, WithoutASessionTheLinkIsPlain) {
    MemorySocket plain;
    // A factory that returns null chooses a plain link: the connect event passes at once, and
    // bytes go both ways unsealed.
    TlsSocket tls{plain, [](std::string_view) { return std::unique_ptr<SecureSession>(); }, nullptr};
    tls.open();
    tls.resolve("irc.example.net");
    tls.connect(6667);
    EXPECT_EQ(tls.filterEvent({kSocketConnect, 0}), (SocketEvent{kSocketConnect, 0}));
    EXPECT_EQ(tls.send(std::span<const char>("NICK a\r\n", 8)).bytes, 8);
    EXPECT_EQ(plain.sent, "NICK a\r\n");
    plain.arrive("PING :x\r\n");
    char buffer[32];
    EXPECT_EQ(tls.receive(buffer).bytes, 9);
    EXPECT_EQ(tls.failureText(), "");
    EXPECT_FALSE(tls.failureIsFinal());
}

TEST(TlsSocketLife, AFailedHandshakeSaysItsCodeAndOnlyARefusedCertificateIsFinal) {
    struct Case {
        const char* name;
        std::string bytes;
        // Part of the failure text. 0x00002746 is 10054 in hexadecimal, the code shown when the
        // link closes during the handshake.
        const char* text;
        bool final;
    };
    const Case cases[] = {
        {"handshake failed", fakeRecord('H', "fail"), "0x7F000001", false},
        {"link lost in the handshake", "", "0x00002746", false},
        {"certificate refused", fakeRecord('H', "refuse"), "!!! refused certificate\n    of irc.example.net", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsFixture f;
        EXPECT_EQ(f.tls.failureText(), "");
        f.start();
        // An empty case stands for a lost link: the close event comes in place of a handshake
        // record.
        if (c.bytes.empty()) f.tls.filterEvent({kSocketClose, 0});
        else f.arrive(c.bytes);
        EXPECT_EQ(f.tls.failureIsFinal(), c.final);
        EXPECT_NE(f.tls.failureText().find(c.text), std::string::npos) << f.tls.failureText();
        // A new attempt forgets it.
        f.tls.close();
        // Closing clears both the text and the final mark, so an earlier refusal does not cling to
        // the next attempt.
        EXPECT_FALSE(f.tls.failureIsFinal());
        EXPECT_EQ(f.tls.failureText(), "");
    }
}

TEST(TlsSocketHandshake, AHandshakeThatDoesNotEndInTimeFailsAndSaysSo) {
    TlsFixture f;
    f.tls.setHandshakeLimit(5000);
    f.start();
    f.plain.clearSent();
    // A peer that answers with bytes that never make a whole record.
    EXPECT_EQ(f.arrive(std::string("\x16\x03\x01\x7f\xff garbage", 14)), std::vector<SocketEvent>{});
    f.tls.checkTime(1000);            // the first tick starts the time
    f.tls.checkTime(5999);
    EXPECT_EQ(f.raised, std::vector<int>{});
    f.tls.checkTime(6000);
    EXPECT_EQ(f.raised, std::vector<int>{kSocketConnect});
    // The raised event (or any other first) is the connection's failed connect, once.
    EXPECT_EQ(f.tls.filterEvent({kSocketConnect, 0}), (SocketEvent{kSocketConnect, kErrorTimedOut}));
    EXPECT_EQ(f.tls.filterEvent({kSocketRead, 0}), (SocketEvent{kSocketRead, 0}));
    EXPECT_FALSE(f.tls.established());
    EXPECT_FALSE(f.tls.failureIsFinal());
    EXPECT_NE(f.tls.failureText().find(" 5 \xD1\x81"), std::string::npos) << f.tls.failureText();
    EXPECT_EQ(f.plain.sent, "");
    f.tls.checkTime(100000);
    EXPECT_EQ(f.raised.size(), 1u);
    f.tls.close();
    EXPECT_EQ(f.tls.failureText(), "");
}

TEST(TlsSocketHandshake, TheTimeLimitTouchesNoEstablishedOrPlainLink) {
    TlsFixture f;
    f.tls.setHandshakeLimit(5000);
    f.start();
    f.tls.checkTime(0);
    f.arrive(fakeRecord('H', "done"));
    ASSERT_TRUE(f.tls.established());
    f.raised.clear();
    f.tls.checkTime(60000);
    EXPECT_TRUE(f.tls.established());
    EXPECT_EQ(f.raised, std::vector<int>{});
    EXPECT_EQ(kTlsHandshakeLimitMs, 30000u);
}

}  // namespace
}  // namespace selk
