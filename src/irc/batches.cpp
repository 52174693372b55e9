/*
 * Turns the lines of a netsplit or netjoin into one count per window, printed when the server
 * closes the batch. onBatch opens and closes entries in the connection's OpenBatches; in between,
 * summarisedBatch finds the entry a tagged line belongs to and countInBatch adds to it. Batches of
 * other kinds are tracked too, but give no pointer and no summary.
 */
#include "irc/batches.h"

#include <utility>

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

// One line per window that lost or gained users in the batch.
void printSummaries(ServerConnection& c, const OpenBatch& batch) {
    const char* format = batch.kind == BatchKind::netsplit ? "*** netsplit: %i users (%s)" : "*** netjoin: %i users (%s)";
    // Windows are looked up by name only now, so a name that no longer finds one is skipped.
    for (const auto& [name, count] : batch.counts)
        if (ChatWindow* w = c.windows()->find(name)) w->print(kMessageSystem, format, count, batch.servers);
}

}  // namespace

bool OpenBatches::open(OpenBatch batch) {
    for (const OpenBatch& known : batches_)
        if (known.reference == batch.reference) return false;
    // New batches go to the back, so the front is the oldest. The duplicate check comes first, so
    // a repeated reference evicts nothing.
    if (batches_.size() >= kOpenBatchLimit) batches_.erase(batches_.begin());
    batches_.push_back(std::move(batch));
    return true;
}

std::optional<OpenBatch> OpenBatches::close(std::string_view reference) {
    for (auto it = batches_.begin(); it != batches_.end(); ++it)
        if (it->reference == reference) {
            OpenBatch ended = std::move(*it);
            batches_.erase(it);
            return ended;
        }
    return std::nullopt;
}

// The pointer leads into the vector: use it before the next open or close, which may move or
// remove the element.
OpenBatch* OpenBatches::summarised(std::string_view reference) {
    for (OpenBatch& batch : batches_)
        if (batch.reference == reference) return batch.kind == BatchKind::other ? nullptr : &batch;
    return nullptr;
}

void onBatch(ServerConnection& c, const IrcMessage& m) {
    std::string_view reference = m.param(1);
    if (reference.size() < 2) return;
    std::string_view name = reference.substr(1);
    if (reference[0] == '+') {
        // "+ab netsplit x y" gives reference "ab" and servers "x y".
        OpenBatch batch{std::string(name), kindOf(m.param(2)), {}, {}};
        for (std::string_view parameter : parametersFrom(m, 3)) {
            if (!batch.servers.empty()) batch.servers += ' ';
            batch.servers += parameter;
        }
        c.batches().open(std::move(batch));
    } else if (reference[0] == '-') {
        std::optional<OpenBatch> ended = c.batches().close(name);
        if (ended && ended->kind != BatchKind::other) printSummaries(c, *ended);
    }
}

OpenBatch* summarisedBatch(ServerConnection& c, const IrcMessage& m) {
    std::optional<std::string_view> reference = m.tag("batch");
    if (!reference) return nullptr;
    return c.batches().summarised(*reference);
}

void countInBatch(OpenBatch& batch, std::string_view windowName) {
    // The first spelling seen stays as the window's name.
    for (auto& [name, count] : batch.counts)
        if (ircNamesEqual(name, windowName)) {
            ++count;
            return;
        }
    batch.counts.emplace_back(std::string(windowName), 1);
}

}  // namespace selk
