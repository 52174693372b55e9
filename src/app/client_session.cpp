#include "app/client_session.h"

#include "app/program.h"
#include "app/settings_applied.h"
#include "chat/format_text.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "irc/commands/interpreter.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "irc/sts_policy.h"
#include "platform/refused_session.h"
#include "platform/win32/client_certificate.h"
#include "platform/win32/schannel_session.h"
#include "platform/window_messages.h"
#include "text/ascii_case.h"
#include "text/string_names.h"
#include "text/string_table.h"

namespace selk {

ClientSession& session() {
    static ClientSession state;
    return state;
}

namespace {

using text::kCertificateUnreadable;        // "!!! сертификат клиента: файл %s не найден или не читается..."
using text::kCertificateNotOpened;         // "... файл %s не открылся (неверный пароль...)"
using text::kCertificateNoKey;             // "... в файле %s нет сертификата с закрытым ключом..."
using text::kCertificateNotInStore;        // "!!! сертификат клиента %s ... не найден в личном хранилище..."
using text::kExternalWithoutCertificate;

// Why the client certificate the entry names could not be had (the name goes in).
int certificateErrorText(ClientCertificateError error) {
    switch (error) {
    case ClientCertificateError::notOpened: return kCertificateNotOpened;
    case ClientCertificateError::noPrivateKey: return kCertificateNoKey;
    case ClientCertificateError::notInStore: return kCertificateNotInStore;
    case ClientCertificateError::unreadable:
    case ClientCertificateError::none: break;
    }
    return kCertificateUnreadable;
}

// The session for the server being connected to (volatile.server), none for a plain link.
std::unique_ptr<SecureSession> sessionForServer(std::string_view host) {
    ConfigTree& tree = config();
    const int server = tree.at("volatile.server").intValue();
    // The link's plan, made at connect: the entry's TLS, or the server's STS.
    if (!linkUsesTls(tree)) return nullptr;
    CertificateHandle certificate;
    const std::string& named = tree.value(serverKey(server, "cert"));
    // EXTERNAL is the certificate's identity: without one the server can only
    // refuse the handshake, and then again at every reconnect.
    if (named.empty() && equalsNoCase(tree.value(serverKey(server, "sasl")), "external"))
        return std::make_unique<RefusedSession>(loadString(kExternalWithoutCertificate));
    if (!named.empty()) {
        ClientCertificate loaded = loadClientCertificate(named, tree.value(serverKey(server, "cert.pass")));
        // Without the certificate the entry asks for, the link would only be refused
        // by the server, again at every reconnect: it ends here, once, saying why.
        if (!loaded.context)
            return std::make_unique<RefusedSession>(formatString(loadString(certificateErrorText(loaded.error)), named));
        certificate = std::move(loaded.context);
    }
    return std::make_unique<SchannelSession>(host, tree.value(serverKey(server, "fingerprint")),
                                             std::move(certificate));
}

}  // namespace

bool createConnectionAndWindows(HWND mainWindow) {
    ClientSession& s = session();
    s.socket = std::make_unique<WinsockSocket>(mainWindow);
    s.tls = std::make_unique<TlsSocket>(*s.socket, sessionForServer, [mainWindow](int event) {
        ClientSession& now = session();
        if (now.tls) PostMessageW(mainWindow, kSocketEvent, now.tls->handle(), static_cast<LPARAM>(event));
    });
    s.commands.config = &config();
    s.commands.mainWindow = &s.commandWindow;
    s.commands.sounds = &s.sounds;
    s.prompts.setOwner(mainWindow);
    s.prompts.setSettingsHooks(mainSettingsHooks(mainWindow));
    s.commands.prompts = &s.prompts;

    ConnectionContext context;
    context.config = &config();
    context.socket = s.tls.get();
    context.host = &s.ircHost;
    context.executeInput = inputRunner(s.commands);
    context.pingIntervalMs = program().pingIntervalMs;
    context.pingMaximum = program().pingMaximum;
    s.connection = ServerConnection::create(std::move(context));
    if (!s.connection) return false;
    s.commands.connection = s.connection;

    ChatContext chat;
    chat.mainWindow = &s.chatHost;
    chat.connection = s.connection;
    chat.dateTime = &s.dateTime;
    chat.executeInput = lineRunner(s.commands);
    chat.ownNick = [connection = s.connection]() -> std::string_view { return connection->ownNick(); };
    s.windows = WindowList::create(std::move(chat));
    if (!s.windows) return false;
    ChatWindow* status = s.windows->createStatusWindow();
    if (!status) return false;
    status->printSeparator();
    s.windows->setCurrent(status);
    s.connection->setWindows(s.windows);
    s.commands.windows = s.windows;
    return true;
}

void releaseWindows() {
    ClientSession& s = session();
    if (!s.windows) return;
    WindowList* windows = s.windows;
    // Forgotten first: the destroyed windows' own messages must find no list.
    s.windows = nullptr;
    s.commands.windows = nullptr;
    if (s.connection) s.connection->setWindows(nullptr);
    windows->Release();
}

void releaseConnection() {
    ClientSession& s = session();
    if (s.connection) s.connection->Release();
    s.connection = nullptr;
    s.commands.connection = nullptr;
    s.tls.reset();
    s.socket.reset();
}

ChatWindow* currentChatWindow() {
    WindowList* windows = session().windows;
    if (!windows) return nullptr;
    return windows->current() ? windows->current() : windows->status();
}

}  // namespace selk
