#pragma once
// Strict transport security: a server that says "sts" among its capabilities is
// reached over TLS only.
//
//   on a plain link   sts=port=6697[,...]      the link is closed and made again at
//                                              once over TLS to that port
//   on a TLS link     sts=duration=<seconds>   the policy is stored: until it ends,
//                                              every connect to that host is TLS, on
//                                              the port of this link
//                     sts=duration=0           the stored policy is cleared
//
// Unknown keys are ignored; a plain link's duration and a TLS link's port are too.
// The policies live in the settings file, one per host (the address as the
// server entry gives it, any letter case):
//
//   sts.N.host       the host
//   sts.N.port       the TLS port
//   sts.N.duration   the last duration the server gave, in seconds
//   sts.N.expires    when the policy ends, UTC seconds since 1970; moved on to the
//                    end of the link plus the duration when a link ends
//
// The plan of each link (TLS or not, which port) is made once, at connect, before
// a byte is sent, and kept under volatile.link until the next connect.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct StsValue {
    std::optional<int> port;
    std::optional<int64_t> duration;
};
// The keys of an "sts" value this client understands; a port or duration that is
// not a plain number in range is left out.
StsValue parseStsValue(std::string_view value);

struct StsPolicy {
    int port = 0;
    int64_t duration = 0;
    int64_t expires = 0;
};
// The policy that holds for the host at the time, if any.
std::optional<StsPolicy> stsPolicyFor(const ConfigTree& tree, std::string_view host, int64_t now);
// Stores (or renews) the host's policy: the TLS port and the duration from now.
void storeStsPolicy(ConfigTree& tree, std::string_view host, int port, int64_t duration, int64_t now);
void clearStsPolicy(ConfigTree& tree, std::string_view host);
// The link to the host ends: its policy's end moves to now plus its duration.
void rescheduleStsPolicy(ConfigTree& tree, std::string_view host, int64_t now);

// The UTC time of the platform's clock in seconds since 1970.
int64_t utcSeconds();

struct LinkPlan {
    bool tls = false;
    int port = 0;
    // The server entry says plain and the link is TLS because of a policy or
    // an upgrade.
    bool upgraded = false;
};
// The plan for a link to the server entry: its own settings, a pending upgrade
// from a plain link's sts (taken and forgotten here), or a stored policy. The plan
// is kept under volatile.link: tls, port, and upgraded ("upgrade", "policy" or
// empty).
LinkPlan planLink(ConfigTree& tree, int server, int64_t now);
// Whether a link to the server entry made now would be TLS (its own setting or a
// stored policy), without making the plan.
bool serverReachedOverTls(const ConfigTree& tree, int server, int64_t now);
// The plan of the current link.
bool linkUsesTls(const ConfigTree& tree);
int linkPort(const ConfigTree& tree);
// A plain link was told to come back over TLS on the port: the next plan for the
// host takes it.
void requestStsUpgrade(ConfigTree& tree, std::string_view host, int port);

}  // namespace selk
