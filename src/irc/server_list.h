#pragma once
// The server list of the configuration tree and irc:// addresses.
//
//   server            index of the entry the next connection uses
//   server.N          display name of entry N      server.N.addr   host name or IPv4
//   server.N.port     TCP port                     server.N.group  index of its group
//   server.N.pwd      password sent with PASS      group.N         name of group N
//   volatile.forceserver  one-shot override of `server` for the next connection
//   volatile.forcejoin    one-shot channel joined after the next welcome
//
// Indices are the node names; they need not be contiguous.
#include <string_view>

#include "config/config_node.h"

namespace selk {

// The address and port keys of entry N ("server.%i.addr", "server.%i.port", "server.%i.pwd").
std::string serverKey(int index, std::string_view field);

// The first entry, in position order, whose port equals port and whose address
// equals address case-insensitively; -1 when there is none.
int findServer(const ConfigTree& tree, std::string_view address, int port);

// findServer, or a new entry at the lowest free index from 1 on, in the group named
// by string 16668 (created at the lowest free index from 1 on when missing).
int findOrAddServer(ConfigTree& tree, std::string_view address, int port);

// The entry the next connect takes: volatile.forceserver when set (an address
// given at start, a redirect, a reconnect), else the list's current one (server).
int serverForNextLink(const ConfigTree& tree);

// Whether the link to the server entry is TLS: server.N.tls says "yes" or "no";
// without either, the TLS port 6697 says yes.
bool serverUsesTls(const ConfigTree& tree, int index);
// The same rule over an entry node (server.N, or the settings' working copy of
// it) with its children tls and port; false without an entry.
bool serverEntryUsesTls(const ConfigNode* entry);

// Takes "irc://host[:port][/channel]" (cut at its first space; the port defaults to
// 6667), or "ircs://" the same way over TLS (the port 6697 unless given; the entry's
// tls set to "yes"), into use through volatile.forceserver and volatile.forcejoin. False, with
// nothing changed, for anything else.
bool parseIrcAddress(ConfigTree& tree, std::string_view text);

}  // namespace selk
