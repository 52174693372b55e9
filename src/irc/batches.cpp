#include "irc/batches.h"

#include "chat/irc_names.h"
#include "chat/window_list.h"
#include "irc/irc_message.h"
#include "irc/server_connection.h"

namespace selk {
namespace {

BatchKind kindOf(std::string_view type) {
    if (type == "netsplit") return BatchKind::netsplit;
    if (type == "netjoin") return BatchKind::netjoin;
    return BatchKind::other;
}

std::vector<OpenBatch>::iterator findBatch(std::vector<OpenBatch>& batches, std::string_view reference) {
    for (auto it = batches.begin(); it != batches.end(); ++it)
        if (it->reference == reference) return it;
    return batches.end();
}

// One line per window that lost or gained users in the batch.
void printSummaries(ServerConnection& c, const OpenBatch& batch) {
    const char* format = batch.kind == BatchKind::netsplit ? "*** netsplit: %i users (%s)" : "*** netjoin: %i users (%s)";
    for (const auto& [name, count] : batch.counts)
        if (ChatWindow* w = c.windows()->find(name)) w->print(kMessageSystem, format, count, batch.servers);
}

}  // namespace

void onBatch(ServerConnection& c, const IrcMessage& m) {
    std::string_view reference = m.param(1);
    if (reference.size() < 2) return;
    std::vector<OpenBatch>& batches = c.batches();
    std::string_view name = reference.substr(1);
    if (reference[0] == '+') {
        if (findBatch(batches, name) != batches.end()) return;
        if (batches.size() >= kOpenBatchLimit) batches.erase(batches.begin());
        OpenBatch batch{std::string(name), kindOf(m.param(2)), {}, {}};
        for (std::string_view parameter : parametersFrom(m, 3)) {
            if (!batch.servers.empty()) batch.servers += ' ';
            batch.servers += parameter;
        }
        batches.push_back(std::move(batch));
    } else if (reference[0] == '-') {
        auto it = findBatch(batches, name);
        if (it == batches.end()) return;
        OpenBatch ended = std::move(*it);
        batches.erase(it);
        if (ended.kind != BatchKind::other) printSummaries(c, ended);
    }
}

OpenBatch* summarisedBatch(ServerConnection& c, const IrcMessage& m) {
    std::optional<std::string_view> reference = m.tag("batch");
    if (!reference) return nullptr;
    auto it = findBatch(c.batches(), *reference);
    if (it == c.batches().end() || it->kind == BatchKind::other) return nullptr;
    return &*it;
}

void countInBatch(OpenBatch& batch, std::string_view windowName) {
    for (auto& [name, count] : batch.counts)
        if (ircNamesEqual(name, windowName)) {
            ++count;
            return;
        }
    batch.counts.emplace_back(std::string(windowName), 1);
}

}  // namespace selk
