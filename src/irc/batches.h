#pragma once
// Batches of lines the server marks as one event (the batch capability). A netsplit
// or a netjoin brings hundreds of QUITs or JOINs; inside such a batch the member
// lists change as always, but each channel gets one line when the batch ends:
//
//   <- BATCH +yXNAbvnRHTRBv netsplit irc.hub.other irc.link.other
//   <- @batch=yXNAbvnRHTRBv :aa!u@h QUIT :irc.hub.other irc.link.other   (x 312)
//   <- BATCH -yXNAbvnRHTRBv
//      #chan: "*** netsplit: 312 users (irc.hub.other irc.link.other)"
//
// Other batch types leave their lines as they are.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selk {

class ServerConnection;
struct IrcMessage;

// Batches open at once, at most; a server that opens more has the oldest closed
// without its summary.
inline constexpr size_t kOpenBatchLimit = 16;

enum class BatchKind : uint8_t { other, netsplit, netjoin };

struct OpenBatch {
    std::string reference;
    BatchKind kind = BatchKind::other;
    std::string servers;                              // the batch's parameters, as shown
    std::vector<std::pair<std::string, int>> counts;  // by window name, in first-seen order
};

// The batches one link's server has open now; a new link starts with none.
class OpenBatches {
public:
    // A batch the server opened: the oldest is dropped at the limit; false when
    // one of that reference is open already.
    bool open(OpenBatch batch);
    // The batch the server closed; none when it was not open.
    std::optional<OpenBatch> close(std::string_view reference);
    // The netsplit or netjoin batch of that reference; none for another kind or
    // one not open.
    OpenBatch* summarised(std::string_view reference);

private:
    std::vector<OpenBatch> batches_;
};

// :server BATCH +ref type [params...]   /   :server BATCH -ref
void onBatch(ServerConnection& connection, const IrcMessage& message);
// The netsplit or netjoin batch the line belongs to; none for a line outside one.
OpenBatch* summarisedBatch(ServerConnection& connection, const IrcMessage& message);
// One user of the batch left or joined the window.
void countInBatch(OpenBatch& batch, std::string_view windowName);

}  // namespace selk
