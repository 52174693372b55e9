#pragma once
// The list box a chat window fills: a channel's nick list, the rows of the channel
// list and of the user list. The Win32 one is the skinned list box; it keeps its
// rows sorted by the nick collation whatever its style says.
#include <string>
#include <string_view>

#include "platform/pane.h"

namespace selk {

struct ListView : Pane {
    // LB_ADDSTRING: the row's index, or -2 when the list is full.
    virtual int addString(std::string_view utf8) = 0;
    // LB_INSERTSTRING: at the index (-1: the end) as far as the sort allows, that
    // is, among the rows that collate equal to it; the index taken, or -2 when the
    // list is full.
    virtual int insertString(int index, std::string_view utf8) = 0;
    // LB_DELETESTRING: the new count, or -1 for an index out of range.
    virtual int deleteString(int index) = 0;
    // LB_SETCURSEL: -1 when the index is out of range.
    virtual int setCurrentSelection(int index) = 0;
    // LB_RESETCONTENT.
    virtual void resetContent() = 0;
    virtual int count() = 0;
    // LB_GETTEXT as UTF-8; empty for an index out of range.
    virtual std::string text(int index) = 0;
    // The row drawn dimmed (a member who is away) or as usual; only that row is
    // repainted. False for an index out of range.
    virtual bool setRowDimmed(int index, bool dimmed) = 0;
    virtual bool rowDimmed(int index) = 0;
};

}  // namespace selk
